// The workbench after the plan hand-off, in Chromium against the stub platform: the three document
// gates, the execute stage with one task handed to the engine, the final acceptance with the loop
// archive, freezing the loop as a standard path, and the next project finding that path again.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { signedInState } from './frameSteps';
import { signInThroughApi } from './loginSteps';

const PHONE = '13760000102';
const TASK = '客户能自己查订单和开发票';

interface LoggedRequest {
  method: string;
  path: string;
  body: string;
}

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

/** A new interview session on the platform with its stage documents generated. */
async function sessionWithDocuments(token: string): Promise<string> {
  const post = (path: string) =>
    fetch(`${inject('stubUrl')}/api/v1/vra/interview/${path}`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}` },
    }).then((res) => res.json());
  const { session_id: session } = await post('session');
  await post(`${session}/artifacts`);
  return session;
}

/** Signed in, with a requirement whose plan was handed off: the workflow waits at its first gate. */
async function openAtFirstGate(): Promise<{ page: Page; errors: string[]; session: string }> {
  const token = await signInThroughApi(inject('stubUrl'), PHONE);
  const session = await sessionWithDocuments(token);
  const state = JSON.parse(signedInState(PHONE));
  state.wf = { stageIndex: 1, cycle: 1, reviews: [] };
  state.chat = [{ id: 'u1', role: 'user', text: TASK, time: '09:31' }];
  const watched = await openPage(browser, 'about:blank');
  await watched.page.addInitScript(
    ([stored, token, session]) => {
      if (localStorage.getItem('tavrine-vra-v0.1')) return;
      localStorage.setItem('tavrine-vra-v0.1', stored);
      localStorage.setItem('kvq_token', token);
      localStorage.setItem('kvq_session_id', session);
    },
    [JSON.stringify(state), token, session],
  );
  // Every toast the page shows, kept: a toast may be cleared early by an earlier toast's timer.
  await watched.page.addInitScript(() => {
    const seen: string[] = [];
    Object.assign(window, { seenToasts: seen });
    new MutationObserver(() => {
      const text = document.querySelector('.wb-toast')?.textContent;
      if (text && seen[seen.length - 1] !== text) seen.push(text);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await watched.page.goto(inject('webUrl'));
  await watched.page.locator('.demand-list').waitFor();
  await watched.page.evaluate(() =>
    window.dispatchEvent(new CustomEvent('kvq:go-stage', { detail: { stage: 'clarify' } })),
  );
  return { ...watched, session };
}

const stageTitle = (page: Page) => page.locator('.wb-stage-title').textContent();

async function toastShown(page: Page, text: string) {
  const seen = () => page.evaluate(() => (window as unknown as { seenToasts: string[] }).seenToasts);
  await expect.poll(seen).toContainEqual(expect.stringContaining(text));
}

async function approve(page: Page, name: string, toast: string) {
  await page.getByTestId('review-gate').getByRole('button', { name }).click();
  await toastShown(page, toast);
}

async function platformLog(): Promise<LoggedRequest[]> {
  return (await fetch(`${inject('stubUrl')}/__stub/requests`)).json();
}

const bodiesOf = (log: LoggedRequest[], path: string | RegExp) =>
  log
    .filter((r) => r.method === 'POST' && (typeof path === 'string' ? r.path === path : path.test(r.path)))
    .map((r) => JSON.parse(r.body));

it('takes a requirement through the gates, the execution and the acceptance to a standard path', async () => {
  const { page, errors, session: SESSION } = await openAtFirstGate();

  // The document gates: each decision is reported against the session and moves one stage on.
  expect(await stageTitle(page)).toBe('需求方案');
  await page.getByTestId('real-artifact').waitFor();
  await page.getByTestId('review-gate').scrollIntoViewIfNeeded();
  await screenshot(page, 'workbench-review-gate');
  await approve(page, '审核通过，继续', '审核通过，进入解决方案');
  await page.getByPlaceholder('审核意见（退回时必填，将作为修改依据）').fill('方案可行');
  await approve(page, '审核通过，继续', '审核通过，进入任务清单');
  await approve(page, '审核通过，继续', '审核通过，进入执行核验');

  // The execute stage: the session's tasks, one handed to the real engine, then verified.
  const tasks = page.getByTestId('execution-bridge');
  await tasks.locator('.wb-exec-task').first().waitFor();
  const first = tasks.locator('.wb-exec-task').first();
  await first.getByRole('button', { name: '提交真实实现' }).click();
  await toastShown(page, '已提交真实引擎 · 项目');
  await first.getByText('待人工验收').waitFor();
  await page.getByTestId('execute-figures').getByText('平均完成度', { exact: false }).waitFor();
  await screenshot(page, 'workbench-execute');
  await page.getByRole('button', { name: /核验完成/ }).click();
  await toastShown(page, '进入人工验收');
  await page.getByTestId('accept-figures').getByText('人工验收清单').waitFor();

  // The final acceptance finishes the loop: the done view with its figures and the freeze offer.
  await page
    .getByTestId('review-gate')
    .getByRole('button', { name: /确认完工/ })
    .click();
  await page.getByText('项目已全部完工').waitFor();
  expect(await page.getByTestId('org-metrics').locator('.wb-figure b').allTextContents()).toEqual([
    '100%',
    '100%',
    '4',
    '—',
  ]);
  await page
    .getByTestId('standard-path-card')
    .getByRole('button', { name: /固化为标准路径/ })
    .click();
  await page
    .getByTestId('standard-path-card')
    .getByText('已固化为标准路径，下次同类任务将自动推荐')
    .waitFor();
  await screenshot(page, 'workbench-done');

  let log: LoggedRequest[] = [];
  await expect
    .poll(async () => bodiesOf((log = await platformLog()), '/api/v1/vra/loops/archive').length)
    .toBeGreaterThanOrEqual(2);
  const decisions = bodiesOf(log, `/api/v1/vra/interview/${SESSION}/artifacts/decision`);
  expect(decisions).toEqual([
    { kind: 'requirements_report', decision: 'accept', reason: '同意' },
    { kind: 'solution', decision: 'accept', reason: '方案可行' },
    { kind: 'task_list', decision: 'accept', reason: '同意' },
  ]);
  const proposals = bodiesOf(log, '/api/v1/vra/memory/propose').filter(
    (p) => p.source_ref === `interview:${SESSION}`,
  );
  expect(proposals.map((p) => p.situation)).toEqual(
    ['需求方案', '解决方案', '任务清单', '人工验收'].map((label) => `${label}阶段：${TASK}`),
  );
  const archives = bodiesOf(log, '/api/v1/vra/loops/archive').filter((a) =>
    a.source_ref.startsWith(`${SESSION}-`),
  );
  expect(archives).toHaveLength(2);
  expect(archives[0]).toMatchObject({
    task_key: TASK,
    first_pass_rate: 1,
    accept_count: 4,
    standard_path_id: null,
  });
  expect(archives[1]).toMatchObject({ source_ref: archives[0].source_ref, experience_count: 4 });
  expect(archives[1].standard_path_id).toMatch(/^sp-\d+$/);
  const submissions = bodiesOf(log, '/api/v1/vra/execution/submit').filter((s) => s.session_id === SESSION);
  expect(submissions).toHaveLength(1);
  expect(submissions[0].goal).toMatch(/｜验收：页面可打开、导航可用$/);

  // A new project starts at the interview; its first turn finds the frozen path again.
  await page.getByRole('button', { name: /开启新项目/ }).click();
  await toastShown(page, '已开启新项目');
  expect(await stageTitle(page)).toBe('需求访谈');
  expect(await page.evaluate(() => localStorage.getItem('kvq_archive_ref'))).toBeNull();
  await page.getByPlaceholder(/描述您的需求/).fill('客户自己查订单');
  await page.getByRole('button', { name: /发送/ }).click();
  const recommend = page.getByTestId('standard-path-recommend');
  await recommend.getByRole('button', { name: '参考此路径' }).first().click();
  await toastShown(page, `已参考标准路径「${TASK}」填写决策卡（复用 +1）`);
  await recommend.getByRole('button', { name: '已采用' }).waitFor();
  await page.locator('.chat-bubble.ai').last().getByText('客户自己查订单', { exact: false }).waitFor();
  await screenshot(page, 'workbench-standard-path');
  // The platform answers 404 for the execution reference of a task not yet submitted.
  expect(errors.filter((e) => !e.includes('status of 404'))).toEqual([]);
  await page.context().close();
});
