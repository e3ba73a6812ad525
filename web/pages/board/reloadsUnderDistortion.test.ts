// The board's lists and the task board through a burst of events, from a platform that distorts its
// answers in one way a row, on the page's own clock and through the browser's six connections to the
// platform. Every row is held to every promise of the reload rule at once: no step back, the final
// state reached in time, a new answer at least every 1.5 s while events stream, late answers heard,
// no more requests than each list's places, and a lasting failure said, a single one never.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LIST_NAMES, type BoardData, type BoardListName } from '../../api/board';
import { seededRandom } from '../../../stub-platform/seededRandom.mjs';
import { createBoardLoads } from './boardLoads';
import { browserModel, type Reply } from './browserModel.testkit';
import { createTaskLoads, type TaskBoard } from './taskLoads';

const EVENT_GAP_MS = 50; // 20 events a second
const EVENTS = 180; // 9 s of them
const LAST_EVENT_AT = (EVENTS - 1) * EVENT_GAP_MS;
const BURST_MS = EVENTS * EVENT_GAP_MS;
const ON_TIME_MS = 20;
/** The longest the trail and the task board may go without a newer answer while events stream. */
const ANSWER_GAP_MS = 1500;
/** An outage begins after a good start and lasts two minutes. */
const OUTAGE_FROM_MS = 3000;
const OUTAGE_UNTIL_MS = OUTAGE_FROM_MS + 120_000;
/** After the burst, the page's clock moves on in steps this long. */
const STEP_MS = 250;
const T0 = 1_772_848_860;

type Lane = BoardListName | 'tasks';
const LANES: readonly Lane[] = [...LIST_NAMES, 'tasks'];
/** How many requests each list may have under way at once. */
const PLACES: Readonly<Record<Lane, number>> = {
  activity: 3,
  agents: 1,
  assignments: 1,
  messages: 1,
  decisions: 1,
  tasks: 2,
};

const laneOf = (path: string): Lane =>
  path.endsWith('/executions') ? 'tasks' : (path.split('/').at(-1) as BoardListName);

/** What the platform does with the `nth` request of `lane` to arrive, at `now`. */
interface Distortion {
  /** Milliseconds until the answer; Infinity: never answered. */
  after?: (lane: Lane, nth: number, now: number) => number;
  /** The answer's status: 0 for a refused connection. */
  status?: (lane: Lane, nth: number, now: number) => number;
}

interface Row {
  distortion: () => Distortion;
  /** How long after the burst (after an outage, after it ends) every list shows the last event. */
  finalWithinMs: number;
  /** A newer trail and task answer at least every 1.5 s while events stream. */
  answersKeepComing?: boolean;
  /** Answers slower than the first time a load holds its place: once an answer came, few are cut. */
  slow?: boolean;
  outage?: boolean;
  /** Failures come by chance, at times several in a row: the failure line may show. */
  failuresByChance?: boolean;
  /** Lists that never answer, of which no final state is asked. */
  quiet?: readonly Lane[];
}

/**
 * The count of a list's requests, shifted by the list's place: the lists load at the same pace, so
 * without it every list's slow requests would fall together and hold all six of the browser's
 * connections at once, which no list's rule can help.
 */
const staggered = (lane: Lane, nth: number) => nth + LANES.indexOf(lane);
const inOutage = (now: number) => now >= OUTAGE_FROM_MS && now < OUTAGE_UNTIL_MS;
const otherLists = (lane: Lane) => lane !== 'activity' && lane !== 'tasks';

const ROWS: Record<string, Row> = {
  'answers on time': { distortion: () => ({}), finalWithinMs: 2000, answersKeepComing: true },
  'every 3rd answer of each list 1.5 s late': {
    distortion: () => ({ after: (lane, nth) => (staggered(lane, nth) % 3 === 0 ? 1500 : ON_TIME_MS) }),
    finalWithinMs: 2000,
    answersKeepComing: true,
  },
  'answers 0-1000 ms late': {
    distortion: () => {
      const random = seededRandom(4901);
      return { after: () => random() * 1000 };
    },
    finalWithinMs: 2000,
    answersKeepComing: true,
  },
  'every 10th request of each list never answered': {
    distortion: () => ({ after: (lane, nth) => (staggered(lane, nth) % 10 === 0 ? Infinity : ON_TIME_MS) }),
    finalWithinMs: 8000,
    answersKeepComing: true,
  },
  '30 % of the requests failing': {
    distortion: () => {
      const random = seededRandom(4902);
      return { after: () => random() * 200, status: () => (random() < 0.3 ? 500 : 200) };
    },
    finalWithinMs: 10_000,
    answersKeepComing: true,
    failuresByChance: true,
  },
  'the first request of each list for the last event failing': {
    distortion: () => {
      const failed = new Set<Lane>();
      return {
        status: (lane, _, now) => {
          if (now < LAST_EVENT_AT || failed.has(lane)) return 200;
          failed.add(lane);
          return 500;
        },
      };
    },
    finalWithinMs: 10_000,
  },
  'every answer 6 s late': { distortion: () => ({ after: () => 6000 }), finalWithinMs: 15_000, slow: true },
  'every answer 25 s late': {
    distortion: () => ({ after: () => 25_000 }),
    finalWithinMs: 60_000,
    slow: true,
  },
  'every request refused for 2 minutes, then answered again': {
    distortion: () => ({ status: (_, __, now) => (inOutage(now) ? 0 : 200) }),
    finalWithinMs: 66_000,
    outage: true,
  },
  'every request hanging for 2 minutes, then answered again': {
    distortion: () => ({ after: (_, __, now) => (inOutage(now) ? Infinity : ON_TIME_MS) }),
    finalWithinMs: 66_000,
    outage: true,
  },
  'the other board lists answering a second late': {
    distortion: () => ({ after: (lane) => (otherLists(lane) ? 1000 : ON_TIME_MS) }),
    finalWithinMs: 2000,
    answersKeepComing: true,
  },
  'the other board lists never answering': {
    distortion: () => ({ after: (lane) => (otherLists(lane) ? Infinity : ON_TIME_MS) }),
    finalWithinMs: 2000,
    answersKeepComing: true,
    quiet: LIST_NAMES.filter(otherLists),
  },
};

/** Each list's answer tells how many events the platform had recorded when the request arrived. */
function listAt(lane: Lane, events: number): unknown {
  const step = `s${events}`;
  switch (lane) {
    case 'activity': {
      const from = Math.max(1, events - 199);
      const numbers = Array.from({ length: events - from + 1 }, (_, i) => from + i);
      return { items: numbers.map((n) => ({ ts: T0 + n, action: 'task.progress', evidence_id: n })) };
    }
    case 'agents':
      return { items: [{ name: '执行 Agent', status: step }] };
    case 'assignments':
      return { items: [{ from: '澄枢', to: '执行 Agent', action: step }] };
    case 'messages':
      return { items: [{ sender_name: '执行 Agent', content: step }] };
    case 'decisions':
      return { items: [{ id: step, prompt: '确认' }] };
    case 'tasks':
      return { ok: true, items: [{ task_key: 'T1', title: step, status: 'doing', progress: 1 }] };
  }
}

const stepOf = (text: string | undefined) => Number(text?.slice(1) ?? 0);

/** The event each list of the board shows (0: none). */
const boardSteps = (board: BoardData): Record<BoardListName, number> => ({
  activity: Math.max(0, ...board.activity.map((item) => Number(item.evidence_id))),
  agents: stepOf(board.agents[0]?.status),
  assignments: stepOf(board.assignments[0]?.action),
  messages: stepOf(board.messages[0]?.content),
  decisions: stepOf(board.decisions[0]?.id),
});

interface Request {
  lane: Lane;
  sentAt: number;
  endedAt?: number;
  /** True for an answer with a good status; false for a failed or cancelled request. */
  answered?: boolean;
}

/** Runs a row: what each list drew, and when, and every request the page made. */
async function run(row: Row, pid: string, until: number) {
  const distortion = row.distortion();
  let events = 0;
  const reply = (path: string, nth: number): Reply => {
    const lane = laneOf(path);
    const status = distortion.status?.(lane, nth, Date.now()) ?? 200;
    return { status, body: status === 200 ? JSON.stringify(listAt(lane, events)) : 'busy' };
  };
  const answerAfter = (path: string, nth: number) =>
    distortion.after?.(laneOf(path), nth, Date.now()) ?? ON_TIME_MS;
  const browser = browserModel(answerAfter, reply);
  const requests: Request[] = [];
  vi.stubGlobal('fetch', (url: string, init?: RequestInit) => {
    const request: Request = { lane: laneOf(new URL(url, 'http://platform').pathname), sentAt: Date.now() };
    requests.push(request);
    const answer = browser(url, init);
    const end = (answered: boolean) => {
      request.endedAt = Date.now();
      request.answered = answered;
    };
    answer.then(
      (response) => end(response.ok),
      () => end(false),
    );
    return answer;
  });

  const drawn = Object.fromEntries(
    LANES.map((lane) => [lane, [] as { at: number; step: number; failed: boolean }[]]),
  );
  const record = (lane: Lane, step: number, failed: boolean) => {
    const last = drawn[lane].at(-1);
    if (last?.step !== step || last.failed !== failed) drawn[lane].push({ at: Date.now(), step, failed });
  };
  const board = createBoardLoads(pid, (next: BoardData) => {
    const steps = boardSteps(next);
    for (const lane of LIST_NAMES) record(lane, steps[lane], next.failed.includes(lane));
  });
  const tasks = createTaskLoads((next: TaskBoard) =>
    record('tasks', stepOf(next.tasks[0]?.title), next.failed),
  );
  stops.push(board.stop, tasks.stop);

  // the page opens, then the events stream, each reloading the board and the tasks
  tasks.reload();
  board.reload();
  for (let i = 0; i < EVENTS; i += 1) {
    events += 1;
    board.reload();
    tasks.reload();
    await vi.advanceTimersByTimeAsync(EVENT_GAP_MS);
  }
  while (Date.now() < until) await vi.advanceTimersByTimeAsync(STEP_MS);
  return { drawn, requests };
}

const stops: (() => void)[] = [];

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
});
afterEach(() => {
  stops.splice(0).forEach((stop) => stop());
  vi.useRealTimers();
});

describe('the board and the task board through a burst of events', () => {
  it.each(Object.entries(ROWS))('keep every promise when %s', async (name, row) => {
    const settledBy = (row.outage ? OUTAGE_UNTIL_MS : BURST_MS) + row.finalWithinMs;
    const { drawn, requests } = await run(row, `p-${name}`, settledBy + STEP_MS);
    const problems: string[] = [];
    for (const lane of LANES) {
      const draws = drawn[lane];
      const steps = draws.map((draw) => draw.step);
      const back = steps.findIndex((step, i) => i > 0 && step < steps[i - 1]);
      if (back > 0) problems.push(`${lane} stepped back from ${steps[back - 1]} to ${steps[back]}`);

      if (!row.quiet?.includes(lane)) {
        const final = draws.find((draw) => draw.step === EVENTS);
        if (!final || final.at > settledBy)
          problems.push(`${lane} showed the last event at ${final?.at ?? 'never'}, not by ${settledBy}`);
      }

      if (row.answersKeepComing && (lane === 'activity' || lane === 'tasks')) {
        const newer = draws.filter((draw, i) => draw.at <= BURST_MS && draw.step > (draws[i - 1]?.step ?? 0));
        const times = [0, ...newer.map((draw) => draw.at), BURST_MS];
        const gap = Math.max(...times.slice(1).map((at, i) => at - times[i]));
        if (gap > ANSWER_GAP_MS) problems.push(`${lane} went ${gap} ms without a newer answer`);
      }

      const mine = requests.filter((request) => request.lane === lane);
      const open = (at: number) =>
        mine.filter((request) => request.sentAt <= at && (request.endedAt ?? Infinity) > at).length;
      const most = Math.max(0, ...mine.map((request) => open(request.sentAt)));
      if (most > PLACES[lane]) problems.push(`${lane} held ${most} places`);

      if (row.slow) {
        const firstAnswer = Math.min(...mine.filter((r) => r.answered).map((r) => r.endedAt!));
        const later = mine.filter(
          (request) => request.sentAt >= firstAnswer && request.endedAt !== undefined,
        );
        const answeredAt = new Set(later.filter((r) => r.answered).map((r) => r.endedAt));
        const cut = later.filter((r) => !r.answered && !answeredAt.has(r.endedAt)).length;
        if (cut > 0 && cut * 10 >= later.length)
          problems.push(`${lane} cut ${cut} of ${later.length} loads before their answers`);
      }

      if (row.outage) {
        // once the events stop, a platform that is down is asked at most once a second a list
        const asked = mine.filter((r) => r.sentAt >= BURST_MS && r.sentAt < OUTAGE_UNTIL_MS).length;
        if (asked * 1000 > OUTAGE_UNTIL_MS - BURST_MS)
          problems.push(`${lane} asked ${asked} times while down`);
      }

      const saidAt = draws.filter((draw) => draw.failed).map((draw) => draw.at);
      if (row.outage) {
        if (!saidAt.some((at) => at >= OUTAGE_FROM_MS && at < OUTAGE_UNTIL_MS))
          problems.push(`${lane} never said its failure during the outage`);
      } else if (!row.failuresByChance && saidAt.length > 0) {
        problems.push(`${lane} said a failure at ${saidAt[0]}`);
      }
      if (draws.at(-1)?.failed) problems.push(`${lane} still says a failure at the end`);
    }
    expect(problems).toEqual([]);
  });
});
