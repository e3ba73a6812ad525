// Test helper: renders a learning page under an app store holding only the user and the workflow.
import { render } from '@testing-library/react';
import type { ReactElement } from 'react';
import { AppContext, type AppStore } from '../../state/AppStore';
import type { User } from '../../state/types';
import { createWorkflow, type Workflow } from '../../state/workflow';

export const TEST_USER = {
  phone: '13812345678',
  enterprise: { id: 'e1', name: '星河科技有限公司', short: '星河科技', industry: '软件', size: '50-200人' },
  department: '产品部',
  name: '王小明',
  role: 'member',
} satisfies User;

export function renderWithAppStore(
  page: ReactElement,
  { user = TEST_USER, wf = createWorkflow() }: { user?: User | null; wf?: Workflow } = {},
) {
  const store = { user, wf, reviews: wf.reviews } as unknown as AppStore;
  return render(<AppContext.Provider value={store}>{page}</AppContext.Provider>);
}
