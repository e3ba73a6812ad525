// Runs a table of steps on one signed-in page and judges each: a step first reaches its place and
// then acts; what the step's request and the page's words show, and how the whole window looks
// afterwards, become faults (the client did wrong) or notes (the step could not run, which a
// distortion may well cause). Nothing a step meets ends the run: every bad step is collected.
import type { Locator, Page } from 'playwright-core';
import { inject } from 'vitest';
import { failedLoads, laneRequests, type Lane } from './chaosLanes';
import { backInFrame } from './frameSteps';
import type { At } from './inTime';
import { pageHealth, watchPageErrors, watchRequests } from './pageHealth';
import { reachedWithin, runningUntil } from './pageTime';
import { watchShownTexts } from './shownTexts';
import { judgeStep, outcomeSaid, type StepOutcomes } from './stepVerdict';

/**
 * How long a tour waits for what the page draws, by whether the answers are straight, in the time
 * the page was able to run (pageTime.ts), so that a stalled browser does not use a wait up. Each
 * wait ends as soon as what it waits for shows. With straight answers everything must show, so the
 * waits are long; under a distortion, a control that is missing or a page that says nothing is
 * common and no fault in itself, so they are short.
 */
const PATIENCE = {
  straight: {
    /** For the control a step needs, once the page's requests have settled. */
    reachMs: 10_000,
    /** For the page to say something once the step's request has been answered. */
    saidMs: 10_000,
    /** For a click or a fill without its own limit, by the clock. */
    actionMs: 15_000,
  },
  bent: { reachMs: 1500, saidMs: 3000, actionMs: 5000 },
};

/** What the steps share: the page, its lane, and the moments later steps wait for. */
export interface Tour {
  page: Page;
  lane: Lane;
  /** When steps began or ended, by name (see `marked`). */
  moments: Map<string, number>;
}

/** One row of a tour's table: the step and the outcomes it is judged by (stepVerdict.ts). */
export interface TourStep extends StepOutcomes {
  name: string;
  /** How to reach the place of the step; throws `Unreached` when it cannot. */
  reach: (tour: Tour) => Promise<void>;
  /** What to click and type there. */
  act: (tour: Tour) => Promise<void>;
  /** The top bar's title afterwards; null where it depends on the outcome. */
  title: string | null;
}

/** The step cannot go on: its control is missing or disabled. */
export class Unreached extends Error {}

/** A wait of the browser driver's that ran out of time. */
export const timedOut = (error: unknown): error is Error =>
  error instanceof Error && error.name === 'TimeoutError';

/** How to wait until the requests of a touring page have settled, and how long for a control, by page. */
const touring = new WeakMap<Page, { settle: () => Promise<void>; reachMs: number }>();

/**
 * The first of `locator`, once visible (or with `attached`, in the page) after the page's requests
 * have settled; `what` names it when it does not show up.
 */
export async function need(
  locator: Locator,
  what: string,
  state: 'visible' | 'attached' = 'visible',
): Promise<Locator> {
  const first = locator.first();
  const tour = touring.get(locator.page());
  await tour?.settle();
  if (!(await reachedWithin(first, state, tour?.reachMs ?? PATIENCE.bent.reachMs)))
    throw new Unreached(`no ${what}`);
  return first;
}

/** Clicks the control, which must be there and enabled; a disabled one says why in its tooltip. */
export async function press(locator: Locator, what: string): Promise<void> {
  const control = await need(locator, what);
  if (await control.isDisabled()) {
    const why = await control.getAttribute('title');
    throw new Unreached(`${what} is disabled${why ? `: ${why}` : ''}`);
  }
  await control.click();
}

export interface TourReport {
  /** What the client did wrong, step by step. */
  faults: string[];
  /** Steps that could not run, and why. */
  unreached: string[];
  /** Steps that ran but, for a reason a distortion explains, did not pass. */
  notes: string[];
  /** How many steps ran, of how many. */
  ran: number;
  steps: number;
}

/** The sign-in screen on show, and not the frame. */
const onSignInScreen = async (page: Page) =>
  (await page.locator('.app-frame .app-sidebar').count()) === 0 &&
  (await page.locator('.auth-screen').count()) > 0;

/**
 * Runs `steps` on the tour's page, which is past the splash, and judges each (stepVerdict.ts); with
 * `straight` answers every step must run and succeed. With `signedOut`, a step may end on the
 * sign-in screen, which is then no failure of the frame, and the frame is not brought back after a
 * step lost it; but a step that ends there without a word, where it should have reached the frame,
 * did not pass. Each step tells `at` when it begins.
 */
export async function runTour(
  tour: Tour,
  steps: TourStep[],
  {
    straight = false,
    signedOut = false,
    at = () => {},
  }: { straight?: boolean; signedOut?: boolean; at?: At } = {},
): Promise<TourReport> {
  const { page, lane } = tour;
  const patience = straight ? PATIENCE.straight : PATIENCE.bent;
  const takeShown = await watchShownTexts(page);
  page.setDefaultTimeout(patience.actionMs);
  page.on('dialog', (dialog) => void dialog.accept(dialog.type() === 'prompt' ? '巡检' : undefined));
  const settle = watchRequests(page, [inject('stubUrl'), lane.origin]);
  touring.set(page, { settle: () => settle(200, 5000), reachMs: patience.reachMs });
  const pageErrors = watchPageErrors(page);
  const faults: string[] = [];
  const unreached: string[] = [];
  const notes: string[] = [];
  let ran = 0;

  for (const step of steps) {
    at(`the step ${step.name}`);
    const before = (await laneRequests(lane)).length;
    let acted = before;
    let stopped = '';
    let placeMissing = false;
    try {
      await step.reach(tour);
      await settle();
      acted = (await laneRequests(lane)).length;
      // What the page says about the action is what it draws from here on.
      await takeShown();
      await step.act(tour);
    } catch (error) {
      if (!(error instanceof Unreached || timedOut(error))) throw error;
      placeMissing = error instanceof Unreached;
      stopped = placeMissing ? error.message : `timed out: ${error.message.split('\n')[0]}`;
    }
    await settle();

    let shown = await takeShown();
    if (!stopped && !outcomeSaid(step, shown))
      await runningUntil(page, patience.saidMs, async () => {
        shown = shown.concat(await takeShown());
        return outcomeSaid(step, shown);
      });
    const requests = (await laneRequests(lane)).slice(before);
    const broke = (await page.locator('.page-failure').count()) > 0 || pageErrors.seen() > 0;
    const verdict = judgeStep(step, {
      stopped,
      placeMissing,
      sinceAct: requests.slice(acted - before),
      shown,
      broke,
      straight,
      onSignInScreen: signedOut && (await onSignInScreen(page)),
    });
    for (const fault of verdict.faults) faults.push(`${step.name}: ${fault}`);
    if (verdict.unrun) unreached.push(`${step.name}: ${verdict.unrun}`);
    else ran += 1;
    if (verdict.note) notes.push(`${step.name}: ${verdict.note}`);

    const health = await pageHealth(page, step.title, { failedLoads: failedLoads(requests), signedOut });
    for (const fault of [...pageErrors.take(), ...health]) faults.push(`${step.name}: ${fault}`);
    if (!signedOut && !(await backInFrame(page))) {
      faults.push(`${step.name}: the frame is gone for good; the steps after it did not run`);
      break;
    }
  }
  return { faults, unreached, notes, ran, steps: steps.length };
}
