// The visualization page opened on a project of the stub, and the project's events streamed at a
// chosen rate. The platform's board and task list record each event before it is streamed, so every
// reload the page makes gets something new, as against a live platform.
import { goTo, openFrame } from './browser.mjs';
import { createLiveBoard } from './liveBoard.mjs';

const SESSION = 'iv-bench-board';
const PID = 'zaq-bench-board';
// A mix like a real run: most actions reload the board, half of them the tasks too.
const ACTIONS = ['task.progress', 'message.post', 'agent.thinking', 'file.write'];
const AGENTS = ['澄枢总指挥', '规划 Agent', '执行 Agent', '核验 Agent', '测试 Agent', '文档 Agent'];
const T0 = 1_780_000_000;

const nth = (list, i) => list[i % list.length];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** The events of one project, numbered from 1, each recorded by `board` when made. */
function createEvents(board) {
  let seq = 0;
  const next = () => {
    seq += 1;
    const event = {
      seq,
      phase: 'execute',
      actor: nth(AGENTS, seq),
      action: nth(ACTIONS, seq),
      detail: `事件 ${seq}`,
      timestamp: T0 + seq,
      data: { owner: nth(AGENTS, seq + 1) },
    };
    board.apply(event);
    return event;
  };
  return {
    /** The number of the last event made. */
    last: () => seq,
    /** The next `count` events. */
    take: (count) => Array.from({ length: count }, next),
  };
}

/**
 * The page signed in and showing the board of a fresh project whose lists are capped at `sizes`
 * ({activity, messages, agents, assignments, tasks}); answers the page, its context and meters,
 * `send(events)` that streams events in one write, `sendAtRate(count, perSecond)` that streams
 * `count` new events spread evenly over `count / perSecond` seconds (answering the time it took),
 * and `take(count)` and `last()` of the events.
 */
export async function openLiveBoard(browser, servers, sizes) {
  await servers.reset();
  const board = createLiveBoard(sizes, AGENTS);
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
  const events = createEvents(board);

  async function sendAtRate(count, perSecond) {
    const start = performance.now();
    for (let sent = 0; sent < count;) {
      const due = Math.min(count, Math.floor(((performance.now() - start) * perSecond) / 1000) + 1);
      for (; sent < due; sent += 1) stream.send(events.take(1));
      await sleep(1);
    }
    return performance.now() - start;
  }

  return { page, context, meters, board, send: stream.send, sendAtRate, ...events };
}
