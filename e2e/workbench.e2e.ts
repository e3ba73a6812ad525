// The requirement workbench in Chromium against the stub platform: reached through the frame's
// stage event, an interview turn, the decision card with a cited outside source, the plan hand-off
// to the implementation page, and the first review gate showing the generated requirements report.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { seedSignedIn } from './frameSteps';

const PHONE = '13760000101';
const TASK = '客户能自己查订单和开发票';
const SOURCE = 'https://news.example.com/portal-guide';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

const goToStage = (page: Page, stage: string) =>
  page.evaluate((detail) => window.dispatchEvent(new CustomEvent('kvq:go-stage', { detail })), { stage });

const topTitle = (page: Page) => page.locator('.topbar-title h1').textContent();

it('clarifies a requirement, hands the plan to implementation and shows the first gate', async () => {
  const { page, errors } = await openPage(browser, 'about:blank');
  await seedSignedIn(page, PHONE);
  await page.goto(inject('webUrl'));
  await page.locator('.demand-list').waitFor();

  await goToStage(page, 'clarify');
  await expect.poll(() => topTitle(page)).toBe('需求澄清');
  const chat = page.getByTestId('wb-chat');
  await chat.getByLabel('访谈输入').fill(TASK);
  await chat.getByLabel('访谈输入').press('Enter');
  await chat.getByText('您好！我是澄枢需求顾问。请先用一两句话说说这条需求要做什么？').waitFor();
  await chat.getByText('这件事要解决的核心问题是什么？主要给谁用？', { exact: false }).waitFor();
  expect(await page.evaluate(() => localStorage.getItem('kvq_session_id'))).toMatch(/^iv-/);

  const stage = page.getByTestId('wb-stage');
  await stage.getByRole('button', { name: '高优先' }).click();
  await stage.getByLabel('② 希望达成什么目标？').fill('客服电话减少一半');
  await stage.getByLabel('③ 怎么算成功？（成功标准）').fill('首页两秒内打开');
  const intel = page.getByTestId('intel-card');
  await intel.getByLabel('外部来源 URL').fill(SOURCE);
  await intel.getByRole('button', { name: '抓取' }).click();
  await intel.getByRole('button', { name: '引用进需求方案' }).click();
  await intel.getByRole('button', { name: '已引用' }).waitFor();
  expect(await stage.getByLabel('③ 怎么算成功？（成功标准）').inputValue()).toContain(
    `首页两秒内打开\n外部参考（人审确认，来源 ${SOURCE}）：`,
  );
  await stage.evaluate((panel) => panel.scrollTo(0, 0));
  await screenshot(page, 'workbench-interview');

  await stage.getByRole('button', { name: '需求已说清，生成方案' }).click();
  await expect.poll(() => topTitle(page)).toBe('需求实现');
  const session = await page.evaluate(() => localStorage.getItem('kvq_session_id'));
  const handedOver = await page.evaluate(() => ({
    bridge: localStorage.getItem('kvq_implement_bridge'),
    active: JSON.parse(localStorage.getItem('kvq_active_demand') ?? 'null'),
    wf: JSON.parse(localStorage.getItem('tavrine-vra-v0.1') ?? '{}').wf,
  }));
  expect(handedOver.active).toMatchObject({ sessionId: session });
  expect(handedOver.wf).toMatchObject({ stageIndex: 1, cycle: 1 });

  await goToStage(page, 'clarify');
  await expect.poll(() => topTitle(page)).toBe('需求澄清');
  expect(await page.locator('.wb-stage-title').textContent()).toBe('需求方案');
  const report = page.getByTestId('real-artifact');
  await report.getByText('需求方案（访谈实录生成）').waitFor();
  await report.getByText('按订单号或日期查询订单').waitFor();
  await page.getByTestId('review-gate').waitFor();
  await screenshot(page, 'workbench-requirement');

  const requests: { method: string; path: string; body: string }[] = await (
    await fetch(`${inject('stubUrl')}/__stub/requests`)
  ).json();
  const mine = (path: string) => requests.filter((r) => r.path === path);
  expect(mine(`/api/v1/vra/interview/${session}/artifacts`)).toHaveLength(1);
  expect(mine('/api/v1/vra/workspace').map((r) => JSON.parse(r.body))).toContainEqual({
    session_id: session,
    goal: TASK,
  });
  expect(errors).toEqual([]);
});
