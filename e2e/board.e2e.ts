// The execution board in Chromium against the stub platform: the visualization page follows a
// project's scripted run live, a decision is answered, and the task list advances tasks.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, screenshot } from './browser';
import { openSignedIn } from './frameSteps';

const PHONE = '13760000701';
const SESSION = 'iv-e2e-board';
const PID = 'zaq-e2e-board';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

/** Signed in, with the hand-over records of a submitted session that the board pages read. */
async function openBoardUser() {
  const watched = await openSignedIn(browser, PHONE);
  await watched.page.evaluate(
    ([session, pid]) => {
      localStorage.setItem('kvq_session_id', session);
      localStorage.setItem(`kvq_implemented_${session}`, pid);
      localStorage.setItem(
        'kvq_active_demand',
        JSON.stringify({ demandId: 'dm-e2e', sessionId: session, pid, goal: '', title: '客户自助门户改版' }),
      );
    },
    [SESSION, PID],
  );
  return watched;
}

const nodeStates = (page: Page, panelTitle: string) =>
  page
    .locator('.viz-section', { hasText: panelTitle })
    .locator('.vp-node')
    .evaluateAll((nodes) => nodes.map((node) => node.getAttribute('data-state')));

const taskCells = (page: Page, key: string) =>
  page.locator(`.tk-tr[data-task="${key}"] > *`).allTextContents();

it('follows a project run live and advances its tasks', async () => {
  const { page, errors } = await openBoardUser();
  await page.locator('.sb-nav-item', { hasText: '执行可视化' }).click();
  await page.locator('.visual').waitFor();

  // Context of the demand, the session's tasks and the live stream.
  expect(await page.locator('.bd-demand-context').getAttribute('data-has-context')).toBe('1');
  await page.getByText('客户自助门户改版').waitFor();
  await page.getByText(`项目 ${PID}`).waitFor();
  await page.locator('.tm-card', { hasText: '客户门户页面骨架' }).waitFor();
  await page.getByText('需求已确认 · 已承接至执行看板（由真实事件驱动）').waitFor();
  await page.getByText('实时流已连接（收到真实事件）').waitFor();

  // Mid-run: agents at work, a dispatch edge and the activity trail.
  await expect
    .poll(() => page.locator('.bd-workforce').getAttribute('data-working'), { timeout: 10_000 })
    .not.toBe('0');
  await page.locator('.bd-assign', { hasText: '派工：实现 T1–T3' }).waitFor({ timeout: 10_000 });
  await page.locator('.viz-actor', { hasText: '规划 Agent' }).waitFor();

  // The whole run: the real pipeline reaches its last step and the decision card appears.
  await expect
    .poll(() => nodeStates(page, '真实执行流水线'), { timeout: 20_000 })
    .toEqual(['done', 'done', 'done', 'done', 'active']);
  const decision = page.locator('.bd-decision');
  await decision.waitFor({ timeout: 10_000 });
  await expect.poll(() => page.locator('.bd-tl-row').count()).toBe(7);
  // New cards scroll the timeline box only; the page stays where the user left it.
  expect(await page.locator('.visual').evaluate((visual) => visual.scrollTop)).toBe(0);
  expect(
    await page.locator('.bd-tl-row').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-kind'))),
  ).toEqual(['running', 'running', 'running', 'done', 'done', 'done', 'done']);
  await decision.getByRole('button', { name: '改为「下载」' }).click();
  await decision.getByPlaceholder('补充信息 / 说明你的选择…').fill('与下载中心保持一致');
  await decision.getByRole('button', { name: '确认选择' }).click();
  await decision.getByText('该决策已提交').waitFor();
  expect(await decision.getByRole('button', { name: '驳回' }).isDisabled()).toBe(true);
  await decision.scrollIntoViewIfNeeded();
  await screenshot(page, 'board-visual-decision');
  await page.locator('.visual').evaluate((visual) => visual.scrollTo(0, 0));
  await screenshot(page, 'board-visual-top');
  await page.locator('.viz-org').scrollIntoViewIfNeeded();
  await screenshot(page, 'board-visual-org');

  await page.getByRole('button', { name: '展开或收起 Agent 群聊' }).click();
  await page.locator('.bd-chat-msg', { hasText: '跑测试：12/12 通过' }).waitFor();
  await screenshot(page, 'board-visual-chat');

  const requests = await fetch(`${inject('stubUrl')}/__stub/requests`).then((r) => r.json());
  const posted = requests.filter(
    (r: { method: string; path: string }) => r.method === 'POST' && r.path === '/api/v1/vra/board/decisions',
  );
  expect(JSON.parse(posted.at(-1).body)).toEqual({
    pid: PID,
    decision_type: 'choice',
    choice: '改为「下载」',
    content: '与下载中心保持一致',
  });

  // The task list: a task in todo starts, one in review is done.
  await page.locator('.sb-nav-item', { hasText: 'ZAQ 任务' }).click();
  await page.locator('.tk-tr[data-task]').first().waitFor();
  const keys = await page
    .locator('.tk-tr[data-task]')
    .evaluateAll((rows) => rows.map((r) => r.getAttribute('data-task')!));
  expect(keys).toHaveLength(3);
  const [doing, todo, review] = keys;
  expect((await taskCells(page, todo)).slice(3, 5)).toEqual(['待办', '0%']);
  await page.locator(`.tk-tr[data-task="${todo}"]`).getByRole('button', { name: '推进 →' }).click();
  await expect.poll(async () => (await taskCells(page, todo)).slice(3, 5)).toEqual(['执行中', '10%']);
  await page.locator(`.tk-tr[data-task="${review}"]`).getByRole('button', { name: '推进 →' }).click();
  await expect
    .poll(async () => (await taskCells(page, review)).slice(3, 6))
    .toEqual(['已完成', '100%', '已完成']);
  expect(await page.locator('.tk-overall b').textContent()).toBe('1/3');
  expect((await taskCells(page, doing)).slice(3, 4)).toEqual(['执行中']);
  await page.locator(`.tk-tr[data-task="${review}"]`).click();
  await page.getByRole('dialog').getByText('人工验收通过').waitFor();
  await screenshot(page, 'board-task-drawer');
  await page.getByRole('dialog').getByRole('button', { name: '关闭' }).click();
  await screenshot(page, 'board-task-list');

  // A narrow window: progress and button go, the four other cells of each row stay on one line.
  await page.setViewportSize({ width: 880, height: 680 });
  const cellCentres = await page.locator('.tk-tr').evaluateAll((rows) =>
    rows.map((row) =>
      [...row.children].slice(0, 4).map((cell) => {
        const box = cell.getBoundingClientRect();
        return (box.top + box.bottom) / 2;
      }),
    ),
  );
  for (const centres of cellCentres) expect(Math.max(...centres) - Math.min(...centres)).toBeLessThan(4);
  await screenshot(page, 'board-task-list-880');

  expect(errors).toEqual([]);
});
