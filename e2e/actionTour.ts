// Runs a table of steps on one signed-in page and judges each: a step first reaches its place and
// then acts; what the step's request and the page's words show, and how the whole window looks
// afterwards, become faults (the client did wrong) or notes (the step could not run, which a
// distortion may well cause). Nothing a step meets ends the run: every bad step is collected.
import type { Locator, Page } from 'playwright-core';
import { inject } from 'vitest';
import { failedLoads, laneRequests, type Lane, type LoggedRequest } from './chaosLanes';
import { backInFrame } from './frameSteps';
import { pageHealth, watchPageErrors, watchRequests } from './pageHealth';

/** How long a step waits for the control it needs, once the page's requests have settled. */
const REACH_MS = 1500;
/** How long the page has to say something once the step's request has been answered. */
const SAID_MS = 3000;

/** What the steps share: the page, its lane, and the moments later steps wait for. */
export interface Tour {
  page: Page;
  lane: Lane;
  /** When steps began or ended, by name (see `marked`). */
  moments: Map<string, number>;
}

/** One row of a tour's table. */
export interface TourStep {
  name: string;
  /** How to reach the place of the step; throws `Unreached` when it cannot. */
  reach: (tour: Tour) => Promise<void>;
  /** What to click and type there. */
  act: (tour: Tour) => Promise<void>;
  /** How to tell it ran: a request ("POST /api/…") or a text the page showed, after `act` began. */
  ran: RegExp;
  /** What the page says about the outcome (any failure text counts too), or a request it makes next. */
  said: RegExp;
  /** The top bar's title afterwards; null where it depends on the outcome. */
  title: string | null;
}

/** The step cannot go on: its control is missing or disabled. */
export class Unreached extends Error {}

/** Any word of a failure, or an alert drawn, counts as the page saying something about the action. */
const FAILURE_SAID = /失败|不可用|异常|错误|无法|<[^>]* role=alert>/;

/** How to wait until the requests of a touring page have settled, by page. */
const settlers = new WeakMap<Page, () => Promise<void>>();

/**
 * The first of `locator`, once visible after the page's requests have settled; `what` names it when
 * it does not show up.
 */
export async function need(locator: Locator, what: string): Promise<Locator> {
  const first = locator.first();
  await settlers.get(locator.page())?.();
  try {
    await first.waitFor({ state: 'visible', timeout: REACH_MS });
  } catch {
    throw new Unreached(`no ${what}`);
  }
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

/**
 * Notes the texts the page draws (each added element's classes, role and text), which `take` hands
 * over.
 */
async function watchShownTexts(page: Page) {
  const watch = () => {
    const shown: string[] = [];
    Object.assign(window, { tourShownTexts: shown });
    new MutationObserver((records) => {
      for (const record of records) {
        if (record.type === 'characterData') shown.push((record.target.textContent ?? '').slice(0, 300));
        for (const node of record.addedNodes) {
          const classes = node instanceof Element ? node.className : '';
          const role = node instanceof Element ? node.getAttribute('role') : null;
          const tag = `${typeof classes === 'string' ? classes : ''}${role ? ` role=${role}` : ''}`;
          shown.push(`<${tag}> ${(node.textContent ?? '').slice(0, 300)}`);
        }
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  };
  await page.addInitScript(watch);
  await page.evaluate(watch);
  return () =>
    page
      .evaluate(() => (window as unknown as { tourShownTexts?: string[] }).tourShownTexts?.splice(0) ?? [])
      .catch(() => [] as string[]);
}

const lineOf = (request: LoggedRequest) => `${request.method} ${request.path}`;

export interface TourReport {
  /** What the client did wrong, step by step. */
  faults: string[];
  /** Steps that could not run, and why. */
  notes: string[];
}

/**
 * Runs `steps` on the tour's page, which is past the splash. When `mustRun` holds (straight answers),
 * a step that cannot run is a fault of the tour itself. With `signedOut`, the sign-in screen is as
 * good a place to end a step as the frame, which is then not brought back after a step lost it.
 */
export async function runTour(
  tour: Tour,
  steps: TourStep[],
  { mustRun = false, signedOut = false } = {},
): Promise<TourReport> {
  const { page, lane } = tour;
  const takeShown = await watchShownTexts(page);
  // Clicks and fills without their own limit give up as soon as a step's waits do.
  page.setDefaultTimeout(5000);
  page.on('dialog', (dialog) => void dialog.accept(dialog.type() === 'prompt' ? '巡检' : undefined));
  const settle = watchRequests(page, [inject('stubUrl'), lane.origin]);
  settlers.set(page, () => settle(200, 5000));
  const pageErrors = watchPageErrors(page);
  const faults: string[] = [];
  const notes: string[] = [];

  for (const step of steps) {
    const before = (await laneRequests(lane)).length;
    let acted = before;
    let stopped = '';
    try {
      await step.reach(tour);
      await settle();
      acted = (await laneRequests(lane)).length;
      // What the page says about the action is what it draws from here on.
      await takeShown();
      await step.act(tour);
    } catch (error) {
      if (!(error instanceof Unreached || (error instanceof Error && error.name === 'TimeoutError')))
        throw error;
      stopped = error instanceof Unreached ? error.message : `timed out: ${error.message.split('\n')[0]}`;
    }
    await settle();

    const requests = (await laneRequests(lane)).slice(before);
    const sinceAct = requests.slice(acted - before).map(lineOf);
    let shown = await takeShown();
    const ranAt = sinceAct.findIndex((line) => step.ran.test(line));
    if (!stopped && ranAt < 0 && !shown.some((text) => step.ran.test(text)))
      stopped = `nothing showed ${step.ran}`;
    const broke = async () => (await page.locator('.page-failure').count()) > 0 || pageErrors.seen() > 0;
    if (!stopped && !(await broke())) {
      const said = (texts: string[]) =>
        [...texts, ...sinceAct.slice(ranAt + 1)].some(
          (text) => step.said.test(text) || FAILURE_SAID.test(text),
        );
      const deadline = Date.now() + SAID_MS;
      while (!said(shown) && Date.now() < deadline) {
        await page.waitForTimeout(200);
        shown = shown.concat(await takeShown());
      }
      if (!said(shown)) faults.push(`${step.name}: the page said nothing after it (looked for ${step.said})`);
    }
    if (stopped) (mustRun ? faults : notes).push(`${step.name}: ${stopped}`);

    const health = await pageHealth(page, step.title, { failedLoads: failedLoads(requests), signedOut });
    for (const fault of [...pageErrors.take(), ...health.faults]) faults.push(`${step.name}: ${fault}`);
    if (health.failurePanel !== null)
      faults.push(`${step.name}: failure panel "${health.failurePanel.replace(/\s+/g, ' ').slice(0, 200)}"`);
    if (!signedOut && !(await backInFrame(page))) {
      faults.push(`${step.name}: the frame is gone for good; the steps after it did not run`);
      break;
    }
  }
  return { faults, notes };
}
