// How one step of a tour is judged from what it left behind: the requests sent once it acted, as
// the stub logged them with their answers, and what the page drew meanwhile. With straight answers
// the step must have run, every request that carries it must have been carried out, and the page
// must show the step's success as only a working answer gives it, and no failure. Under a distortion
// a failure is a fine outcome, but the page must say something, and a success after a request the
// platform refused is a fault, whatever failure the page says beside it; a step whose place does not
// hang on the answers to the steps before must run under every answer.
import { refused, requestLine, type LoggedRequest } from './chaosLanes';

/** What a step's verdict reads: its table row's outcome patterns. */
export interface StepOutcomes {
  /** The request(s) that carry the step, as "METHOD /path" (see `requestLine`). */
  carriedBy?: RegExp;
  /** For a step no request carries: a text the page draws once it ran. */
  ran?: RegExp;
  /**
   * The success as only a working answer lets the page draw it, where the platform's answer lands:
   * what the answer carried (a hit of the uploaded guide, the rows of a list, the new code), not a
   * word the page would say with nothing read.
   */
  done: RegExp;
  /**
   * The page's word of success whatever the answer carried, where it says less than `done` (a code
   * shown as not given, a summary left out): drawn after a request the platform refused, a fault.
   */
  claimed?: RegExp;
  /**
   * What else the page may draw once answered that claims no success: an empty state, a heading
   * before what it heads. Under a distortion the page has then said something; with straight
   * answers only `done` passes.
   */
  answered?: RegExp;
  /**
   * The load ("METHOD /path") that brings the success back from the platform, where the page shows
   * the platform's record rather than the answer to the action. Under a distortion the record comes
   * back bent and may not show the success: the page has answered once it reloaded.
   */
  reloads?: RegExp;
  /** The step's own failure texts, besides the words every page uses for one. */
  failed?: RegExp;
  /** Texts of the success itself that use a word of a failure without reporting one. */
  notFailures?: RegExp;
  /** The step succeeds in the frame, signed in: ending on the sign-in screen instead, it did not pass. */
  endsInFrame?: boolean;
  /** The answer's fields all have defaults, so an empty answer to the step refuses nothing. */
  emptyAnswers?: boolean;
  /**
   * The page offers the step's place from what the lane seeded and what it loads, whatever the
   * platform answered to the actions before: every lane must reach it, under a distortion too (a
   * wait that runs out on a busy machine there is no place missing).
   */
  everyLane?: boolean;
}

/** What a step left behind. */
export interface StepEvidence {
  /** Why the step could not reach its place or act; empty when it acted. */
  stopped: string;
  /** It stopped because its place was not there: a control missing or disabled, not a wait ran out. */
  placeMissing: boolean;
  /** The requests sent from the moment it acted. */
  sinceAct: LoggedRequest[];
  /** The texts the page drew from that moment (see shownTexts.ts). */
  shown: string[];
  /** A failure panel or an uncaught error took over, which the page's health check reports. */
  broke: boolean;
  /** The page ended on the sign-in screen, without the frame. */
  onSignInScreen: boolean;
  /** The answers were straight. */
  straight: boolean;
}

export interface StepVerdict {
  faults: string[];
  /** Why the step did not run, when it did not; under a distortion, a note rather than a fault. */
  unrun: string;
  /** Why a step that ran did not pass, when a distortion explains it. */
  note: string;
}

const SIGN_IN_INSTEAD = 'the sign-in screen stands in for the frame';

/** Any word of a failure, or an alert drawn. */
export const FAILURE_SAID = /失败|不可用|异常|错误|无法|未成功|未记录|未确认|<[^>]*\brole=alert\b/;

/** Words that tell the user an action was carried out: deleted, saved, submitted, approved… */
export const SUCCESS_SAID =
  /成功(?!标准)|已删除|已保存|已提交|已通过|已采纳|已停用|已邀请|已接单|已生成|已发送/;

const failureIn = (outcomes: StepOutcomes, text: string) => {
  const told = outcomes.notFailures ? text.replace(new RegExp(outcomes.notFailures, 'g'), '') : text;
  return FAILURE_SAID.test(told) || (outcomes.failed?.test(told) ?? false);
};

/**
 * The texts among `shown` that say the step succeeded, with no failure in them: a word of success,
 * or the step's claim of it; but not the platform's own record of it, once the page `reloaded` it.
 */
const successesIn = (outcomes: StepOutcomes, shown: string[], reloaded: boolean) =>
  shown.filter((text) => {
    if (failureIn(outcomes, text)) return false;
    if (outcomes.reloads) return SUCCESS_SAID.test(text) && !(reloaded && outcomes.done.test(text));
    return SUCCESS_SAID.test(text) || (outcomes.claimed ?? outcomes.done).test(text);
  });

/** The texts that tell the page has the answer, failure aside: its success, its claim, or another outcome. */
const answerShown = (outcomes: StepOutcomes, text: string) =>
  [outcomes.done, outcomes.claimed, outcomes.answered].some((outcome) => outcome?.test(text));

/** True once the page has said how the step went, which ends the wait for it. */
export const outcomeSaid = (outcomes: StepOutcomes, shown: string[]) =>
  shown.some((text) => answerShown(outcomes, text) || failureIn(outcomes, text));

const quoted = (text: string) => `"${text.replace(/\s+/g, ' ').trim().slice(0, 120)}"`;

export function judgeStep(outcomes: StepOutcomes, evidence: StepEvidence): StepVerdict {
  const { stopped, sinceAct, shown, broke, straight } = evidence;
  const signInInstead =
    (outcomes.endsInFrame ?? false) && evidence.onSignInScreen && !outcomeSaid(outcomes, shown);
  const carrying = outcomes.carriedBy
    ? sinceAct.filter((request) => outcomes.carriedBy!.test(requestLine(request)))
    : [];
  const ranShown = outcomes.ran !== undefined && shown.some((text) => outcomes.ran!.test(text));
  const unrun =
    stopped ||
    (carrying.length || ranShown ? '' : `nothing showed ${outcomes.carriedBy ?? outcomes.ran} after it`);
  const mustRun = straight || (outcomes.everyLane && evidence.placeMissing);
  if (unrun) return { faults: mustRun ? [unrun] : [], unrun, note: '' };
  if (broke) return { faults: [], unrun, note: '' };
  // No sign of the outcome where the frame should be: the step ran, but it did not pass.
  if (signInInstead && !straight) return { faults: [], unrun, note: SIGN_IN_INSTEAD };

  const faults: string[] = [];
  const refusals = carrying
    .filter((request) => refused(request, outcomes.emptyAnswers))
    .map((r) => `${requestLine(r)} ${r.status}`);
  if (straight) {
    const failures = shown.filter((text) => failureIn(outcomes, text));
    if (refusals.length) faults.push(`the platform did not carry it out: ${refusals.join(', ')}`);
    if (signInInstead) faults.push(SIGN_IN_INSTEAD);
    if (failures.length) faults.push(`the page said it failed: ${failures.map(quoted).join(', ')}`);
    if (!shown.some((text) => outcomes.done.test(text)))
      faults.push(`the page did not show its success (looked for ${outcomes.done})`);
    return { faults, unrun, note: '' };
  }
  const reloaded = sinceAct.some((request) => outcomes.reloads?.test(requestLine(request)));
  if (!outcomeSaid(outcomes, shown) && !reloaded)
    faults.push(`the page said nothing after it (looked for ${outcomes.done} or a failure)`);
  // A failure said elsewhere (a reload that failed beside it) takes nothing back from a success.
  const successes = successesIn(outcomes, shown, reloaded);
  if (refusals.length && successes.length)
    faults.push(`the page said ${quoted(successes[0])} after the platform refused ${refusals.join(', ')}`);
  return { faults, unrun, note: '' };
}
