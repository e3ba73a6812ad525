// Steps shared by the browser tests of the main frame.
import type { Page } from 'playwright-core';
import { inject } from 'vitest';
import { signInThroughApi } from './loginSteps';

/**
 * Makes the page start as if `phone` had signed in on an earlier run: a real stub session's token
 * and the stored user with `role`. Answers the token.
 */
export async function seedSignedIn(page: Page, phone: string, role = 'member'): Promise<string> {
  const token = await signInThroughApi(inject('stubUrl'), phone);
  const user = {
    phone,
    enterprise: {
      id: 'ent-chengshu',
      name: '澄枢智能科技有限公司',
      short: '澄枢智能',
      industry: '',
      size: '',
    },
    department: '产品部',
    name: '林晓',
    role,
  };
  const state = JSON.stringify({ user, wf: { stageIndex: 0, cycle: 1, reviews: [] }, chat: [] });
  await page.addInitScript(
    ([state, token]) => {
      // Only on the first load: a reload keeps what the page itself stored since.
      if (localStorage.getItem('tavrine-vra-v0.1')) return;
      localStorage.setItem('tavrine-vra-v0.1', state);
      localStorage.setItem('kvq_token', token);
    },
    [state, token],
  );
  return token;
}
