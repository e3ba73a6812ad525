// The knowledge base and the memory center in Chromium against the stub platform: upload a
// document, browse its chunks and recall a passage; review an experience candidate and test recall.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchBrowser, screenshot } from './browser';
import { openSignedIn } from './frameSteps';

// The stub's enterprise administrator: the platform lets administrators review candidates.
const ADMIN = '13900000000';
const GUIDE = [
  '# 审批流需求',
  '',
  '先问清审批人、审批层级和驳回后的流转，再出方案。',
  '',
  '## 报表导出',
  '',
  '导出前确认字段口径与格式，按月汇总。',
].join('\n');

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

it('learns a document and reviews and recalls the memory', async () => {
  const { page, errors } = await openSignedIn(browser, ADMIN, {
    role: 'tenant_admin',
    viewport: { width: 1360, height: 1100 },
  });

  await page.locator('.sb-nav-item', { hasText: '知识库' }).click();
  await page.getByText('还没有文档，上传一份开始研究').waitFor();
  await page.getByTestId('kn-file').setInputFiles({
    name: '审批流指南.md',
    mimeType: 'text/markdown',
    buffer: Buffer.from(GUIDE, 'utf8'),
  });
  await page.getByText('已研究透：「审批流指南.md」切成 2 个知识片段，提炼 2 条经验候选').waitFor();
  await page.getByText('知识片段已建索引，经验候选已送人审队列').waitFor();
  await page.locator('.kn-doc', { hasText: '审批流指南.md' }).click();
  const chunks = page.getByTestId('kn-chunks');
  await chunks.getByText('「审批流指南.md」的知识片段（2）').waitFor();
  expect(await chunks.locator('.kn-source').allTextContents()).toEqual([
    '审批流指南.md#1',
    '审批流指南.md#2',
  ]);

  await page.getByPlaceholder('问点什么，例如：审批流需求怎么梳理？').fill('审批流需求怎么梳理');
  await page.keyboard.press('Enter');
  const hits = page.getByTestId('kn-hits');
  await hits.waitFor();
  expect(await hits.locator('.kn-title').textContent()).toMatch(/^ 检索到 \d 条相关知识片段$/);
  expect(await hits.locator('.kn-source').first().textContent()).toMatch(
    /^来源：审批流指南\.md#1 · 相关度 \d+%$/,
  );
  await expect.poll(() => page.locator('.kn-stat-value').allTextContents()).toEqual(['1', '2', '0', '2']);
  await screenshot(page, 'knowledge-base');

  await page.locator('.sb-nav-item', { hasText: '记忆中心' }).click();
  await page.getByTestId('mc-iq').waitFor();
  await screenshot(page, 'memory-center-overview');
  const queueTab = page.getByRole('tab', { name: /审核队列/ });
  const pendingBefore = Number(/\((\d+)\)/.exec((await queueTab.textContent()) ?? '')?.[1]);
  expect(pendingBefore).toBeGreaterThan(0);
  await queueTab.click();
  const first = page.getByTestId('mc-candidate').first();
  const action = await first.locator('p').nth(1).textContent();
  await first.getByPlaceholder('审核意见（驳回时填写）').fill('做法清楚，可复用');
  await screenshot(page, 'memory-center-review');
  await first.getByRole('button', { name: '采纳入库' }).click();
  await page.locator('.mc-toast', { hasText: '已采纳，经验入库' }).waitFor();
  await expect.poll(() => queueTab.textContent()).toContain(`审核队列 (${pendingBefore - 1})`);

  await page.getByRole('tab', { name: '经验库' }).click();
  await page
    .getByTestId('mc-library-exp')
    .filter({ hasText: action ?? '' })
    .waitFor();

  await page.getByRole('tab', { name: '召回测试' }).click();
  await page.getByPlaceholder('输入一个问题，看看会召回哪些企业经验…').fill('审批流的需求怎么出方案');
  await page.getByRole('button', { name: '召回' }).click();
  const results = page.getByTestId('mc-recall-results');
  await results.waitFor();
  expect(await results.locator('div').first().textContent()).toMatch(/^召回 \d 条企业经验$/);
  expect(await results.locator('b').first().textContent()).toBe('先问清审批人和层级再出方案');
  await screenshot(page, 'memory-center-recall');

  // A proposal joins the review queue. Every notice's timer clears whatever shows when it fires, so
  // the proposal's notice is awaited once the approval's has gone.
  await page.locator('.mc-toast').waitFor({ state: 'detached' });
  await page.getByRole('button', { name: '沉淀经验' }).click();
  const dialog = page.getByRole('dialog');
  await dialog.getByLabel('情境（什么场景）').fill('客户临时追加导出需求');
  await dialog.getByLabel('做法（怎么做的）').fill('先确认字段口径再排期');
  await screenshot(page, 'memory-center-propose');
  await dialog.getByRole('button', { name: '提交候选' }).click();
  await page.locator('.mc-toast', { hasText: '候选已提交，待审核' }).waitFor();
  expect(await dialog.count()).toBe(0);
  // Shown without a reload; entering the page again loads it.
  expect(await queueTab.textContent()).toContain(`审核队列 (${pendingBefore - 1})`);
  await page.locator('.sb-nav-item', { hasText: '知识库' }).click();
  await page.locator('.sb-nav-item', { hasText: '记忆中心' }).click();
  await expect.poll(() => queueTab.textContent()).toContain(`审核队列 (${pendingBefore})`);
  expect(errors).toEqual([]);
  await page.context().close();
});
