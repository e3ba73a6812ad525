// Problem feedback and the changelog in Chromium against the stub platform: a member reports a
// problem with a screenshot, an enterprise administrator answers it, the member sees the answer.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { seedSignedIn } from './frameSteps';
import { pastSplash } from './splash.mjs';

const MEMBER = '13760000301';
const ADMIN = '13900000000';
const PROBLEM = '导出报表时按钮没有反应（e2e 反馈）';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

async function openPageOf(phone: string, role: string, entry: string) {
  const watched = await openPage(browser, 'about:blank');
  await seedSignedIn(watched.page, phone, role);
  await watched.page.goto(inject('webUrl'));
  await pastSplash(watched.page);
  await watched.page.locator('.sb-nav-item', { hasText: entry }).click();
  return watched;
}

const ourReport = (page: Page) => page.getByTestId('feedback-item').filter({ hasText: PROBLEM });

it('reports a problem with a screenshot, which an administrator answers', async () => {
  const member = await openPageOf(MEMBER, 'member', '问题反馈');
  const { page } = member;
  await page.getByTestId('feedback-empty').waitFor();

  const shot = await page.screenshot({ clip: { x: 0, y: 0, width: 480, height: 300 } });
  await page.getByLabel('反馈内容', { exact: true }).first().fill(PROBLEM);
  await page.getByLabel('反馈类别').selectOption('experience');
  await page.getByLabel('上传图片').setInputFiles({ name: 'shot.png', mimeType: 'image/png', buffer: shot });
  await page.getByAltText('附图 1').waitFor();
  await screenshot(page, 'feedback-form');
  await page.getByRole('button', { name: '提交反馈' }).click();

  await expect.poll(() => ourReport(page).textContent()).toContain('附图 1');
  expect(await ourReport(page).locator('.badge-warn').textContent()).toBe('待处理');
  expect(await page.getByLabel('反馈内容', { exact: true }).first().inputValue()).toBe('');
  await screenshot(page, 'feedback-list');

  await ourReport(page).click();
  const thumb = page.getByAltText(/^附件 fb-\d+-a1$/);
  await thumb.waitFor();
  expect(await thumb.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(480);
  expect(await page.getByText('暂未回复。').count()).toBe(1);
  await screenshot(page, 'feedback-detail');

  const admin = await openPageOf(ADMIN, 'tenant_admin', '问题反馈');
  await ourReport(admin.page).click();
  await admin.page.getByLabel('处理状态').selectOption('replied');
  await admin.page.getByLabel('回复内容').fill('已定位，下个版本修复。');
  await admin.page.getByRole('button', { name: '提交处理结果' }).click();
  await admin.page.locator('.badge-success', { hasText: '已回复' }).first().waitFor();
  await admin.page.getByText('已定位，下个版本修复。', { exact: true }).first().waitFor();
  await screenshot(admin.page, 'feedback-admin-answer');

  // Back on the list, the member's report now reads as answered.
  await page.getByRole('button', { name: '返回列表' }).click();
  await page.locator('.sb-nav-item', { hasText: '更新日志' }).click();
  await page.locator('.sb-nav-item', { hasText: '问题反馈' }).click();
  await expect.poll(() => ourReport(page).locator('.badge').first().textContent()).toBe('已回复');
  await ourReport(page).click();
  await page.getByText('已定位，下个版本修复。').waitFor();

  expect([...member.errors, ...admin.errors]).toEqual([]);
  await page.context().close();
  await admin.page.context().close();
});

it('lists the releases twenty at a time', async () => {
  const { page, errors } = await openPageOf('13760000302', 'member', '更新日志');
  await expect.poll(() => page.getByTestId('changelog-entry').count()).toBe(20);
  expect(await page.getByTestId('changelog-entry').first().locator('.badge').textContent()).toBe(
    '桌面端 v0.2.5',
  );
  expect(await page.locator('.changelog-page b').first().textContent()).toBe('v0.2.15');
  await screenshot(page, 'changelog');
  await page.getByRole('button', { name: '加载更多' }).click();
  await expect.poll(() => page.getByTestId('changelog-entry').count()).toBe(25);
  expect(await page.getByRole('button', { name: '加载更多' }).count()).toBe(0);
  expect(errors).toEqual([]);
  await page.context().close();
});
