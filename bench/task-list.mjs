// The task list with 10,000 task executions that carry no task key, beside its 100-row twin: opening
// the page until its rows are drawn, of which the time from the list's answer to the drawing (split at
// the moment the answer's text, taken in by the request worker, reaches the page), and the rows it
// leaves in the page; then the list opened again after a visit elsewhere, whose answer the page
// compares with the one before. Tasks without keys all share the empty key, the worst case of the
// rows' React keys.
//
// The goal of 100 ms is on the page's own part, from the list's text in the page to its rows drawn.
// Before that, the browser takes tens of milliseconds to hand a body of 1.6 MB over after the
// network has it and to signal its end: time the same for any page that waits for its whole answer,
// shown on its own row. task-list-shell.mjs measures the same list in the desktop shell's engine.
import { openFrame } from './lib/browser.mjs';
import {
  TASK_LIST_SESSION,
  TASK_LIST_SIZES,
  TASKS_PATH,
  serveTaskList,
  timeOpenTaskList,
} from './lib/taskListSteps.mjs';
import { runTwinBench } from './lib/twinBench.mjs';
import { answerArrivedInWorker, recordWorkerMessages, workerMessageAfter } from './lib/timing.mjs';

/** Opens the list from the side bar: its timings, each from the click, and the page's work meanwhile. */
async function openList(page, meters, count) {
  const before = await meters.read();
  const open = await timeOpenTaskList(page, count);
  const work = (await meters.read()).taskMs - before.taskMs;
  const answeredAt = await answerArrivedInWorker(page, TASKS_PATH);
  const answered = answeredAt - open.start;
  const inPage = (await workerMessageAfter(page, answeredAt)) - open.start;
  await meters.waitIdle();
  return { open, work, answered, inPage };
}

async function measure(browser, servers, size) {
  await servers.reset();
  const count = TASK_LIST_SIZES[size];
  serveTaskList(servers, count);
  const { page, context, meters } = await openFrame(browser, servers, '13700000031', {
    kvq_session_id: TASK_LIST_SESSION,
  });
  await page.locator('.demand-list').waitFor();
  await meters.waitIdle();
  await recordWorkerMessages(page);
  const { open, work, answered, inPage } = await openList(page, meters, count);
  const rows = await page.locator('.tk-tr:not(.tk-th)').count();
  // Away and back: the list's second answer is told apart from the first.
  await page.locator('.sb-nav-item', { hasText: '需求' }).first().click();
  await page.locator('.demand-list').waitFor();
  await meters.waitIdle();
  const again = await openList(page, meters, count);
  if (meters.errors.length) throw new Error(`page errors: ${meters.errors.join('; ')}`);
  await context.close();
  return {
    open: open.ms,
    answer: answered,
    draw: open.ms - answered,
    inPage: inPage - answered,
    drawInPage: open.ms - inPage,
    work,
    openTask: open.longestTaskMs,
    rows,
    againInPage: again.open.ms - again.inPage,
    againTask: again.open.longestTaskMs,
  };
}

await runTwinBench({
  title: 'task list without task keys (medians)',
  large: '10,000',
  small: '100',
  measure,
  rows: [
    ['open the list: rows drawn (ms)', 'open', ''],
    ['  the list’s answer received (ms)', 'answer', ''],
    ['  from the answer to the rows drawn (ms)', 'draw', ''],
    ['    until its text reached the page (ms)', 'inPage', ''],
    ['    from its text in the page to the rows (ms)', 'drawInPage', '< 100'],
    ['  main thread at work meanwhile (ms)', 'work', ''],
    ['  longest task meanwhile (ms)', 'openTask', ''],
    ['rows in the page', 'rows', ''],
    ['opened again: from its text in the page to the rows (ms)', 'againInPage', '< 100'],
    ['  longest task meanwhile (ms)', 'againTask', ''],
  ],
});
