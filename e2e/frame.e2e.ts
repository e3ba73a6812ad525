import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { openSignedIn } from './frameSteps';

const MEMBER_ENTRIES = [
  '需求管理',
  '执行可视化',
  '知识库',
  'ZAQ 任务',
  '记忆中心',
  '组织度量',
  'Loop 网络',
  '澄枢协同',
  '治理与成长',
  '问题反馈',
  '更新日志',
];

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

/** The stub's platform administrator, whose session the administration pages accept. */
const PLATFORM_ADMIN = '13800000000';

const entryLabels = (page: Page) => page.locator('.sb-nav-item b').allTextContents();
const title = (page: Page) => page.locator('.topbar-title h1').textContent();

describe('main frame in a browser', () => {
  it('shows the splash at the start', async () => {
    const { page, errors } = await openPage(browser, 'about:blank');
    // The splash's timeline moves only when the test says so: on a loaded machine its title's two
    // seconds could pass between two looks.
    await page.clock.install();
    await page.clock.pauseAt(Date.now() + 60_000);
    await page.goto(inject('webUrl'));
    await page.getByTestId('splash').waitFor();
    await page.clock.runFor(3500);
    await page.locator('.splash-title.show').waitFor();
    await screenshot(page, 'splash');
    // It leaves by itself for the sign-in screen.
    await page.clock.runFor(2000);
    await page.locator('.auth-screen').waitFor();
    expect(await page.getByTestId('splash').count()).toBe(0);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it("shows a member's entries and switches pages", async () => {
    const { page, errors } = await openSignedIn(browser, '13900000101');
    expect(await entryLabels(page)).toEqual(MEMBER_ENTRIES);
    expect(await title(page)).toBe('需求管理');
    expect(await page.locator('.topbar-user').textContent()).toContain('139****0101');

    await page.locator('.sb-nav-item', { hasText: '知识库' }).click();
    expect(await title(page)).toBe('知识库');
    expect(await page.locator('.sb-nav-item.on b').textContent()).toBe('知识库');

    await page.evaluate(() =>
      window.dispatchEvent(new CustomEvent('kvq:go-stage', { detail: { stage: 'clarify' } })),
    );
    expect(await title(page)).toBe('需求澄清');
    expect(await page.locator('.sb-nav-item.on').count()).toBe(0);
    await screenshot(page, 'frame-member');
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('shows a platform administrator all thirteen entries', async () => {
    const { page, errors } = await openSignedIn(browser, PLATFORM_ADMIN, { role: 'platform_admin' });
    expect(await entryLabels(page)).toEqual([...MEMBER_ENTRIES, '企业管理', '平台管理']);
    await page.locator('.sb-nav-item', { hasText: '平台管理' }).click();
    expect(await title(page)).toBe('平台管理');
    await screenshot(page, 'frame-platform-admin');
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('shows only the version badge outside the desktop shell', async () => {
    const { page, errors } = await openSignedIn(browser, '13900000103');
    await page.waitForTimeout(500);
    expect(await page.getByTestId('vra-version-badge').textContent()).toBe('v0.2.15');
    expect(await page.getByTestId('vra-version-badge').getAttribute('title')).toBe('当前版本 v0.2.15');
    expect(await page.getByTestId('vra-update-badge').count()).toBe(0);
    expect(await page.getByTestId('update-notice').count()).toBe(0);
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('signs out to the sign-in screen and tells the platform', async () => {
    const { page, token } = await openSignedIn(browser, '13900000104');
    await page.getByRole('button', { name: '退出登录' }).click();
    await page.locator('.auth-screen').waitFor();
    // The sign-in screen does not wait for the platform's answer: the request may arrive after it.
    const logoutsSent = async () => {
      const log = await (await fetch(`${inject('stubUrl')}/__stub/requests`)).json();
      return (log as { method: string; path: string; headers: Record<string, string> }[])
        .filter((request) => request.method === 'POST' && request.path === '/api/v1/vra/logout')
        .map((request) => request.headers.authorization);
    };
    await expect.poll(logoutsSent).toContain(`Bearer ${token}`);
    await expect.poll(() => page.evaluate(() => localStorage.getItem('kvq_token'))).toBeNull();
    await page.context().close();
  });
});
