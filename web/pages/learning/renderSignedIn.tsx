// Test helper: renders a page inside the app store with a signed-in user (or none).
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { AppProvider } from '../../state/AppStore';
import { APP_STATE_KEY, defaultAppState } from '../../state/appState';
import type { User } from '../../state/types';

export const TEST_USER: User = {
  phone: '13812345678',
  enterprise: { id: 'e1', name: '星河科技有限公司', short: '星河科技', industry: '软件', size: '50-200人' },
  department: '产品部',
  name: '王小明',
  role: 'member',
};

export function renderSignedIn(page: ReactElement, user: User | null = TEST_USER) {
  localStorage.setItem(APP_STATE_KEY, JSON.stringify({ ...defaultAppState(), user }));
  return render(<AppProvider>{page}</AppProvider>);
}
