// Signing in and registering in Chromium against the stub platform, with the code it printed.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { printedCodes, reachSignIn, readSmsCode, storedUser } from './loginSteps';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

async function signInScreen(viewport?: { width: number; height: number }) {
  const watched = await openPage(browser, inject('webUrl'), viewport);
  await reachSignIn(watched.page);
  return watched;
}

/** Types the phone number and asks for a code; answers the code the stub printed. */
async function requestCode(page: Page, phone: string): Promise<string> {
  const before = printedCodes(phone);
  await page.getByPlaceholder('请输入手机号').fill(phone);
  await page.getByRole('button', { name: '获取验证码' }).click();
  return readSmsCode(phone, before);
}

const errorLine = (page: Page) => page.getByRole('alert');

async function signedInUser(page: Page) {
  await page.getByPlaceholder('请输入手机号').waitFor({ state: 'detached', timeout: 10_000 });
  return storedUser(page);
}

describe('sign-in screen', () => {
  it('signs in with the code the stub printed', async () => {
    const { page, errors } = await signInScreen();
    await screenshot(page, 'sign-in-1360x860');
    const code = await requestCode(page, '13710000001');
    await expect
      .poll(() => page.getByRole('status').textContent())
      .toContain('试点通道：验证码已输出到后端终端日志');
    expect(await page.getByRole('button', { name: /s 后重发$/ }).isDisabled()).toBe(true);
    await page.getByPlaceholder('6 位验证码').fill(code);
    expect(errors).toEqual([]);
    await page.getByRole('button', { name: '登录', exact: true }).click();

    expect(await signedInUser(page)).toMatchObject({
      phone: '13710000001',
      enterprise: { id: 'ent-chengshu', short: '澄枢智能' },
      name: '用户0001',
      role: 'member',
    });
    expect(await page.evaluate(() => localStorage.getItem('kvq_token'))).toMatch(/^stub-token-/);
    await page.waitForLoadState('networkidle');
    await screenshot(page, 'signed-in-1360x860');
    await page.context().close();
  });

  it('shows the platform text for a wrong code and stays signed out', async () => {
    const { page } = await signInScreen();
    const code = await requestCode(page, '13710000002');
    const wrong = String((Number(code) + 1) % 1_000_000).padStart(6, '0');
    await page.getByPlaceholder('6 位验证码').fill(wrong);
    await page.getByPlaceholder('6 位验证码').press('Enter');
    await expect.poll(() => errorLine(page).textContent()).toBe('验证码错误或已过期');
    expect(await storedUser(page)).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem('kvq_token'))).toBeNull();
    await page.context().close();
  });

  it('registers into an enterprise chosen in the picker, with its invite code', async () => {
    const { page } = await signInScreen();
    await page.getByRole('tab', { name: '注册' }).click();
    const code = await requestCode(page, '13710000003');
    await page.getByPlaceholder('6 位验证码').fill(code);

    await page.getByRole('button', { name: '搜索并选择您所属的企业' }).click();
    await page.getByPlaceholder('输入企业名称搜索…').fill('华信');
    await expect.poll(() => page.getByRole('listbox').getByRole('option').count()).toBe(1);
    await screenshot(page, 'register-picker-1360x860');
    await page
      .getByRole('listbox')
      .getByRole('option', { name: /华信精密制造股份有限公司/ })
      .click();
    await page.getByPlaceholder('您的姓名').fill('李四');
    await page.getByLabel('部门').selectOption('财务部');

    await page.getByPlaceholder('向本企业管理员索取').fill('CS2026');
    await page.getByRole('button', { name: '注册并进入' }).click();
    await expect.poll(() => errorLine(page).textContent()).toBe('企业邀请码不正确，请向本企业管理员确认');

    await page.getByPlaceholder('向本企业管理员索取').fill(' HX8888 ');
    await page.getByRole('button', { name: '注册并进入' }).click();
    expect(await signedInUser(page)).toMatchObject({
      phone: '13710000003',
      enterprise: { id: 'ent-huaxin', name: '华信精密制造股份有限公司' },
      department: '财务部',
      name: '李四',
      role: 'member',
    });
    await page.context().close();
  });

  it('fits a narrow window', async () => {
    const { page } = await signInScreen({ width: 480, height: 860 });
    await page.getByRole('tab', { name: '注册' }).click();
    const card = await page.locator('.auth-card').boundingBox();
    expect(card!.x).toBeGreaterThanOrEqual(0);
    expect(card!.x + card!.width).toBeLessThanOrEqual(480);
    await screenshot(page, 'sign-in-narrow-480');
    await page.context().close();
  });
});
