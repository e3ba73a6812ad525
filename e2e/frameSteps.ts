// Steps shared by the browser tests of the main frame.
import type { Browser, Page } from 'playwright-core';
import { inject } from 'vitest';
import { openPage, type WatchedPage } from './browser';
import { signInThroughApi } from './loginSteps';
import { pastSplash } from './splash.mjs';

/** The stored app state of `phone` signed in with `role`, as an earlier run leaves it. */
export function signedInState(phone: string, role = 'member'): string {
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
  return JSON.stringify({ user, wf: { stageIndex: 0, cycle: 1, reviews: [] }, chat: [] });
}

/**
 * Makes the page start as if `phone` had signed in on an earlier run: a real stub session's token
 * (of the stub's lane for `origin`, when given) and the stored user with `role`. Answers the token.
 */
export async function seedSignedIn(
  page: Page,
  phone: string,
  role = 'member',
  origin?: string,
): Promise<string> {
  const token = await signInThroughApi(inject('stubUrl'), phone, origin);
  await page.addInitScript(
    ([state, token]) => {
      // Only on the first load: a reload keeps what the page itself stored since.
      if (localStorage.getItem('tavrine-vra-v0.1')) return;
      localStorage.setItem('tavrine-vra-v0.1', state);
      localStorage.setItem('kvq_token', token);
    },
    [signedInState(phone, role), token],
  );
  return token;
}

/**
 * A new page with `phone` signed in as `role` from an earlier run, past the splash in the frame;
 * with `lane`, the web files served under the lane's origin against the stub's lane for it. What
 * `beforeOpening` does with the session's token is done before the application starts, so that the
 * first loads of its pages find it.
 */
export async function openSignedIn(
  browser: Browser,
  phone: string,
  {
    role = 'member',
    viewport,
    lane,
    beforeOpening,
  }: {
    role?: string;
    viewport?: { width: number; height: number };
    lane?: { origin: string; webUrl: string };
    beforeOpening?: (token: string) => Promise<unknown>;
  } = {},
): Promise<WatchedPage & { token: string }> {
  const watched = await openPage(browser, 'about:blank', viewport);
  const token = await seedSignedIn(watched.page, phone, role, lane?.origin);
  await beforeOpening?.(token);
  await watched.page.goto(lane?.webUrl ?? inject('webUrl'));
  await pastSplash(watched.page);
  await watched.page.locator('.app-frame').waitFor();
  return { ...watched, token };
}

/** Back in the frame after a visit lost it: the page reloaded, past the splash. False if it stays lost. */
export async function backInFrame(page: Page): Promise<boolean> {
  const framed = async () => (await page.locator('.app-frame .app-sidebar').count()) > 0;
  if (await framed()) return true;
  await page.reload();
  await pastSplash(page, 15_000).catch(() => {});
  await page
    .locator('.app-frame .app-sidebar')
    .waitFor({ timeout: 5000 })
    .catch(() => {});
  return framed();
}
