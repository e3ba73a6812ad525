// The administration consoles and the governance page in Chromium against the stub platform: an
// enterprise administrator renames a department and rotates the invite code, a platform
// administrator disables a user, a member reads the governance page and an administrator sets the
// cost cap.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, screenshot } from './browser';
import { openSignedIn } from './frameSteps';
import { signInThroughApi } from './loginSteps';
import { rowsStack, scrollUntilDrawn } from './windowedRows';

const TENANT_ADMIN = '13900000000';
const PLATFORM_ADMIN = '13800000000';
const MEMBER_TO_DISABLE = '13760000311';
const MEMBER_READING = '13760000312';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

/** Opens the frame signed in as `phone` with `role` on the sidebar entry `entry`. */
async function openAs(phone: string, role: string, entry: string) {
  const watched = await openSignedIn(browser, phone, { role });
  await watched.page.locator('.sb-nav-item', { hasText: entry }).click();
  return watched;
}

/** Answers the next browser dialog: a prompt with `text`, a confirmation with OK. */
const answerDialog = (page: Page, text?: string) => page.once('dialog', (dialog) => void dialog.accept(text));

const notice = (page: Page) => page.locator('.admin-page [role="status"]');

it('lets an enterprise administrator rename a department and rotate the invite code', async () => {
  const { page, errors } = await openAs(TENANT_ADMIN, 'tenant_admin', '企业管理');
  await page.getByText('企业管理后台').waitFor();
  // The heading shows before the console's data has come in.
  const code = page.getByText('当前邀请码').locator('..').locator('code');
  await expect.poll(() => code.textContent()).not.toBe('—');
  const oldCode = (await code.textContent()) ?? '';

  // A department of this test's own, so that the seeded ones stay as other tests expect them.
  await page.getByPlaceholder('新部门名称').fill('巡检部');
  await page.getByRole('button', { name: '添加', exact: true }).click();
  await page.getByTestId('rename-dept-巡检部').waitFor();

  answerDialog(page, '  运维巡检部 ');
  await page.getByTestId('rename-dept-巡检部').click();
  await expect.poll(() => notice(page).textContent()).toBe('已将部门「巡检部」改名为「运维巡检部」');
  await page.getByTestId('rename-dept-运维巡检部').waitFor();
  expect(await page.getByTestId('rename-dept-巡检部').count()).toBe(0);

  answerDialog(page);
  await page.getByRole('button', { name: '轮换邀请码' }).click();
  await expect.poll(() => notice(page).textContent()).toMatch(/^新邀请码：INV\d{4}$/);
  const newCode = (await notice(page).textContent())!.replace('新邀请码：', '');
  await page.locator('code', { hasText: newCode }).waitFor();
  expect(newCode).not.toBe(oldCode);
  await screenshot(page, 'tenant-admin');

  const requests = await fetch(`${inject('stubUrl')}/__stub/requests`).then((r) => r.json());
  const rename = requests.findLast((r: { method: string }) => r.method === 'PUT');
  expect(rename.path).toBe(`/api/v1/vra/admin/me/departments/${encodeURIComponent('巡检部')}`);
  expect(JSON.parse(rename.body)).toEqual({ name: '运维巡检部' });
  expect(errors).toEqual([]);
  await page.context().close();
});

it('lets a platform administrator disable a user of an enterprise', async () => {
  const token = await signInThroughApi(inject('stubUrl'), MEMBER_TO_DISABLE);
  const { page, errors } = await openAs(PLATFORM_ADMIN, 'platform_admin', '平台管理');
  await page.getByText('平台用量（LLM 真实计量）').waitFor();
  await screenshot(page, 'platform-admin');

  await page.getByRole('button', { name: '用户与角色' }).click();
  const row = page.getByTestId('user-row').filter({ hasText: MEMBER_TO_DISABLE });
  expect(await row.getByText('正常').count()).toBe(1);
  answerDialog(page);
  await row.getByRole('button', { name: '停用' }).click();
  await expect.poll(() => notice(page).textContent()).toMatch(/^已停用/);
  await row.getByText('已停用').waitFor();
  await row.getByRole('button', { name: '启用' }).waitFor();
  await screenshot(page, 'platform-admin-users');
  expect(errors).toEqual([]);
  await page.context().close();

  // The platform was told to disable the user, whose session has ended.
  const requests = await fetch(`${inject('stubUrl')}/__stub/requests`).then((r) => r.json());
  expect(requests.findLast((r: { path: string }) => r.path.endsWith('/active')).body).toBe(
    '{"active":false}',
  );
  const me = await fetch(`${inject('stubUrl')}/api/v1/vra/me`, {
    headers: { Authorization: `Bearer ${token}` },
  });
  expect(me.status).toBe(401);
});

it('shows a member the governance page read-only and lets an administrator set the cost cap', async () => {
  const member = await openAs(MEMBER_READING, 'member', '治理与成长');
  await member.page.getByText(/对比上一轮/).waitFor();
  await member.page.getByTestId('gov-budget').getByText('正常可用').waitFor();
  expect(await member.page.getByTestId('gov-cap').count()).toBe(0);
  expect(await member.page.getByLabel('费用上限（元）').count()).toBe(0);
  await screenshot(member.page, 'governance-member');
  await member.page.locator('.governance-panel').evaluate((panel) => panel.scrollTo(0, panel.scrollHeight));
  await screenshot(member.page, 'governance-member-gate-loop');
  expect(member.errors).toEqual([]);
  await member.page.context().close();

  const admin = await openAs(TENANT_ADMIN, 'tenant_admin', '治理与成长');
  const page = admin.page;
  const budget = page.getByTestId('gov-budget');
  await budget.getByText('未设限').waitFor();
  await page.getByLabel('费用上限（元）').fill('500000');
  await page.getByRole('button', { name: '保存上限' }).click();
  await page.getByText('上限已保存').waitFor();
  await budget.getByText('¥2.0000').waitFor();
  expect(await page.getByLabel('费用上限（元）').getAttribute('placeholder')).toBe('2（当前上限）');
  await screenshot(page, 'governance-admin');

  // Emptied and saved again, the cap goes.
  await page.getByLabel('费用上限（元）').fill('');
  await page.getByRole('button', { name: '保存上限' }).click();
  await budget.getByText('未设限').waitFor();
  const requests = await fetch(`${inject('stubUrl')}/__stub/requests`).then((r) => r.json());
  const saves = requests.filter(
    (r: { method: string; path: string }) => r.method === 'PUT' && r.path === '/api/v1/vra/budget',
  );
  expect(saves.slice(-2).map((r: { body: string }) => r.body)).toEqual([
    '{"limit_tokens":500000}',
    '{"limit_tokens":null}',
  ]);
  expect(admin.errors).toEqual([]);
  await page.context().close();
});

it('keeps a table of thousands of employees to the rows in view, a row’s menu over the rows below', async () => {
  const count = 3000;
  const users = Array.from({ length: count }, (_, i) => ({
    user_id: `u-many-${i}`,
    display_name: `员工 ${i}`,
    phone: `137${String(i).padStart(8, '0')}`,
    department: ['产品部', '研发部', ''][i % 3],
    role: 'member',
  }));
  await fetch(`${inject('stubUrl')}/__stub/script`, {
    method: 'POST',
    body: JSON.stringify({
      method: 'GET',
      path: '/api/v1/vra/admin/me/users',
      body: { ok: true, items: users },
    }),
  });
  const { page, errors } = await openAs(TENANT_ADMIN, 'tenant_admin', '企业管理');
  const rows = page.getByTestId('employee-row');
  await rows.first().waitFor();
  expect(await rows.first().textContent()).toContain('员工 0');
  expect(await rows.count()).toBeLessThan(100);
  // The console opens at its head: the table below the cards does not scroll the page to itself.
  const adminPage = page.locator('.admin-page');
  await page.waitForTimeout(300);
  expect(await adminPage.evaluate((el) => el.scrollTop)).toBe(0);

  await expect.poll(() => rowsStack(rows)).toBe(true);

  // The way to the end of the table.
  const last = rows.filter({ hasText: `员工 ${count - 1}` });
  await scrollUntilDrawn(adminPage, last);
  await expect.poll(() => rowsStack(rows)).toBe(true);

  // A department menu opened in a row above the last lies over the rows below it, not under them.
  const name = `员工 ${count - 6}`;
  await page.getByRole('button', { name: `设置 ${name} 的部门` }).click();
  const menu = page.getByRole('listbox', { name: `设置 ${name} 的部门选项` });
  const option = menu.getByRole('option', { name: '研发部' });
  await option.waitFor();
  expect(
    await option.evaluate((el) => {
      const box = el.getBoundingClientRect();
      return el.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
    }),
  ).toBe(true);
  await screenshot(page, 'tenant-admin-many-employees');
  expect(errors).toEqual([]);
  await page.context().close();
});
