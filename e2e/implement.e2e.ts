// The implementation journey in Chromium against the stub platform: a clarified demand handed to
// implementation, its blueprint confirmed and submitted, and the execution followed live from the
// stub's scripted event stream to the passing report.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { signInOnScreen } from './loginSteps';

const PHONE = '13760000002';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

const stepStatuses = (page: Page) =>
  page
    .getByTestId('execution-timeline')
    .locator('li')
    .evaluateAll((rows) => rows.map((row) => row.dataset.status));

it('follows a demand from the blueprint to its settled execution', async () => {
  const { page, errors } = await openPage(browser, inject('webUrl'));
  await signInOnScreen(page, PHONE);

  await page.getByTestId('demand-new').click();
  await page.getByRole('button', { name: '创建', exact: true }).click();
  await page.getByText('访谈已关联本需求，已在本页进入需求澄清').waitFor();
  await page.getByLabel('需求新标题').fill('经销商订单门户');
  await page.getByRole('button', { name: '改名', exact: true }).click();
  await page.getByText('改名成功').waitFor();
  const chat = page.getByTestId('clarify-chat');
  await chat.getByLabel('澄清输入').fill('经销商自己查订单');
  await chat.getByRole('button', { name: '发送' }).click();
  await chat.getByText('收到：「经销商自己查订单」。', { exact: false }).waitFor();

  await page.getByRole('button', { name: '去需求实现' }).click();
  await page.getByTestId('implement-page').waitFor();
  await page.getByText('已从需求「经销商订单门户」带入会话与目标', { exact: false }).waitFor();
  expect(await page.getByLabel(/^需求描述/).inputValue()).toBe('经销商订单门户（讨论已对齐，按此目标实现）');

  await page.getByRole('button', { name: '预览实现蓝图' }).click();
  const card = page.getByTestId('blueprint-card');
  await card.getByText('实现蓝图 · 请人工确认').waitFor();
  await card.getByText('src/pages/Portal.tsx', { exact: false }).waitFor();
  await screenshot(page, 'implement-blueprint');

  await page.getByRole('button', { name: '确认并提交实现' }).click();
  await page.getByRole('button', { name: '留在此页（取消自动跳）' }).click();
  await card.getByText('已接单 · 云端主脑执行中').waitFor();
  await expect.poll(() => page.getByLabel('连接状态').textContent()).toBe('实时（收到真实事件）');
  await expect.poll(() => stepStatuses(page)).toContain('done');
  await screenshot(page, 'implement-running');

  // The run settles: every step done, the report passes, the board card is gone.
  await expect.poll(() => stepStatuses(page), { timeout: 20_000 }).toEqual(['done', 'done', 'done', 'done']);
  await page.getByTestId('project-report').getByText('通过', { exact: true }).waitFor({ timeout: 20_000 });
  await expect.poll(() => page.getByTestId('board-transition').count(), { timeout: 20_000 }).toBe(0);
  await page.getByRole('button', { name: 'README.md' }).click();
  await page
    .getByTestId('file-preview')
    .getByText('由 ZAQ 为「经销商订单门户（讨论已对齐，按此目标实现）」生成', { exact: false })
    .waitFor();
  await page.getByRole('button', { name: /沉淀为经验候选/ }).click();
  await page.getByText('候选已生成。', { exact: false }).waitFor();
  await page.getByRole('button', { name: '查看审计日志' }).click();
  await page.getByRole('cell', { name: 'experience.propose' }).waitFor();
  await screenshot(page, 'implement-settled');

  const stored = await page.evaluate(() => {
    const active = JSON.parse(localStorage.getItem('kvq_active_demand') ?? 'null');
    return { active, implemented: localStorage.getItem(`kvq_implemented_${active?.sessionId}`) };
  });
  expect(stored.active).toMatchObject({ pid: expect.stringMatching(/^zaqp-/), title: '经销商订单门户' });
  expect(JSON.parse(stored.implemented ?? '{}')).toMatchObject({
    pid: stored.active.pid,
    status: 'implemented',
  });
  expect(errors).toEqual([]);
});
