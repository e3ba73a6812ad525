// The live execution board under a stream of events: main-thread time and React commits per event
// and frames per second, at 50 and 500 events a second after 10,000 events, with the board's lists
// full (200 activities, 100 messages) beside a small board after a few events. The board and the
// task list answer as a live platform does: every event changes what the next reload gets.
import { goTo, openFrame } from './lib/browser.mjs';
import { createLiveBoard } from './lib/liveBoard.mjs';
import { runTwinBench } from './lib/twinBench.mjs';

const SESSION = 'iv-bench-board';
const PID = 'zaq-bench-board';
const SIZES = {
  large: { preload: 10_000, activity: 200, messages: 100, agents: 12, assignments: 30, tasks: 40 },
  small: { preload: 20, activity: 5, messages: 5, agents: 3, assignments: 2, tasks: 4 },
};
const RATES = [
  { perSecond: 50, seconds: 4 },
  { perSecond: 500, seconds: 2 },
];
// A mix like a real run: most actions reload the board, half of them the tasks too.
const ACTIONS = ['task.progress', 'message.post', 'agent.thinking', 'file.write'];
const AGENTS = ['澄枢总指挥', '规划 Agent', '执行 Agent', '核验 Agent', '测试 Agent', '文档 Agent'];
const T0 = 1_780_000_000;

const nth = (list, i) => list[i % list.length];

let seq = 0;
const nextEvent = () => {
  seq += 1;
  return {
    seq,
    phase: 'execute',
    actor: nth(AGENTS, seq),
    action: nth(ACTIONS, seq),
    detail: `事件 ${seq}`,
    timestamp: T0 + seq,
    data: { owner: nth(AGENTS, seq + 1) },
  };
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** The next `count` events, each recorded by the platform's board before it is streamed. */
const eventsFor = (board, count) =>
  Array.from({ length: count }, () => {
    const event = nextEvent();
    board.apply(event);
    return event;
  });

/** Sends `count` events spread evenly over the time `count / perSecond`, one write each. */
async function sendAtRate(stream, board, count, perSecond) {
  const start = performance.now();
  for (let sent = 0; sent < count;) {
    const due = Math.min(count, Math.floor(((performance.now() - start) * perSecond) / 1000) + 1);
    for (; sent < due; sent += 1) stream.send(eventsFor(board, 1));
    await sleep(1);
  }
  return performance.now() - start;
}

/** Frames drawn per second while `send` streams, over all of it and in its first second. */
async function framesPerSecond(page, send, perSecond) {
  await page.evaluate(() => {
    window.__frameTimes = [];
    const tick = (at) => {
      window.__frameTimes.push(at);
      window.__frameCounter = requestAnimationFrame(tick);
    };
    window.__frameCounter = requestAnimationFrame(tick);
  });
  const pageStart = await page.evaluate(() => performance.now());
  const wallMs = await send();
  const frameTimes = await page.evaluate(() => {
    cancelAnimationFrame(window.__frameCounter);
    return window.__frameTimes;
  });
  const drawn = frameTimes.filter((at) => at >= pageStart);
  return {
    [`fps${perSecond}`]: (drawn.length * 1000) / wallMs,
    [`fpsFirst${perSecond}`]: drawn.filter((at) => at < pageStart + 1000).length,
  };
}

async function measure(browser, servers, size) {
  await servers.reset();
  const board = createLiveBoard(SIZES[size], AGENTS);
  for (const list of ['activity', 'agents', 'assignments', 'messages', 'decisions'])
    servers.live(`/api/v1/vra/board/${list}`, (query) => board.answer(list, query));
  servers.live('/api/v1/vra/tasks/executions', (query) => board.answer('executions', query));
  servers.forget(PID);
  const { page, context, meters } = await openFrame(browser, servers, '13700000013', {
    kvq_session_id: SESSION,
    [`kvq_implemented_${SESSION}`]: PID,
  });
  await goTo(page, '执行可视化');
  await page.locator('.visual').waitFor();
  const stream = await servers.stream(PID);
  for (let i = 0; i < SIZES[size].preload; i += 100)
    stream.send(eventsFor(board, Math.min(100, SIZES[size].preload - i)));
  await page
    .locator('.bd-tl-row')
    .nth(SIZES[size].activity - 1)
    .waitFor({ state: 'attached', timeout: 300_000 });
  // Every event of the burst reloads the board and the tasks: measured once those reloads are done.
  await servers.waitQuiet();
  await meters.waitIdle();

  // The page's own animations cost main-thread time without any event: measured first, and
  // taken off the time of the event windows.
  const idleStart = await meters.read();
  await page.waitForTimeout(2000);
  const idleMsPerMs = ((await meters.read()).taskMs - idleStart.taskMs) / 2000;
  const figures = {};
  for (const { perSecond, seconds } of RATES) {
    const count = perSecond * seconds;
    // Main-thread time in a stream of its own: the frame counter below asks for a frame at every
    // display refresh, which the page alone would not, and each such frame updates the page's
    // running animations on the main thread.
    const before = await meters.read();
    const wallMs = await sendAtRate(stream, board, count, perSecond);
    await meters.waitIdle();
    const after = await meters.read();
    figures[`ms${perSecond}`] = (after.taskMs - before.taskMs) / count;
    figures[`net${perSecond}`] = (after.taskMs - before.taskMs - idleMsPerMs * wallMs) / count;
    figures[`commits${perSecond}`] = (after.commits - before.commits) / count;
    figures[`busy${perSecond}`] = ((after.taskMs - before.taskMs) / wallMs) * 100;
    Object.assign(
      figures,
      await framesPerSecond(page, () => sendAtRate(stream, board, count, perSecond), perSecond),
    );
    await meters.waitIdle();
  }
  if (meters.errors.length) throw new Error(`page errors: ${meters.errors.join('; ')}`);
  await context.close();
  return figures;
}

await runTwinBench({
  title: 'live board, events streamed (medians)',
  large: '10,000 ev.',
  small: '20 ev.',
  measure,
  rows: [
    ['main thread per event at 50/s (ms)', 'ms50', '≤ 6, ≤ 2 × twin'],
    ['  without the idle page’s own time (ms)', 'net50', ''],
    ['main thread busy at 50/s (%)', 'busy50', ''],
    ['React commits per event at 50/s', 'commits50', '≤ 1'],
    ['frames per second at 50/s', 'fps50', '≥ 55'],
    ['  in the first second of the stream', 'fpsFirst50', '≥ 55'],
    ['main thread per event at 500/s (ms)', 'ms500', '≤ 2'],
    ['  without the idle page’s own time (ms)', 'net500', ''],
    ['React commits per event at 500/s', 'commits500', '≤ 1'],
    ['frames per second at 500/s', 'fps500', ''],
    ['  in the first second of the stream', 'fpsFirst500', ''],
  ],
});
