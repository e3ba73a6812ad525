// The whole client against a platform whose answers are bent in one way at a time (the stub's chaos
// mode): for each mutation the platform administrator opens every page of the navigation, a demand's
// detail and the visualization of a running project. On every visit: no uncaught error, the frame
// still there, the page's content and no failure panel in its place (a reader there threw), no
// loading text left standing, no garbage text, no empty state under a failed load without a word of
// the failure, and no control out of reach or row taller than the window. Every mutation runs on a
// lane of its own, side by side with the others; every bad visit of a mutation is listed at once.
// On one more lane every answer comes late, and each page is looked at before its answers: no empty
// state may claim what no answer said yet.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { MUTATIONS } from '../stub-platform/chaos.mjs';
import { launchBrowser, screenshot } from './browser';
import {
  callLane,
  failedLoads,
  laneRequests,
  loadsSeen,
  openLane,
  openLoads,
  setLaneChaos,
  type Lane,
} from './chaosLanes';
import { backInFrame, openSignedIn } from './frameSteps';
import { inTime } from './inTime';
import { signInThroughApi } from './loginSteps';
import { pageHealth, watchPageErrors, watchRequests } from './pageHealth';
import { runningUntil } from './pageTime';
import { screenFaults } from './screenFaults';

const PLATFORM_ADMIN = '13800000000';
const DEMAND_TITLE = '混沌巡检需求';
const DEMAND_VISIT = '需求详情';
/** How long a tour of every page may take on a loaded machine: a quiet one takes under a minute. */
const PAGE_TOUR_MS = 300_000;
/** How long the slow lane holds back every answer to a GET: its pages are looked at meanwhile. */
const SLOW_ANSWER_MS = 3000;
/** How long after a click a page of the slow lane is looked at: drawn by then, its loads still open. */
const LOOK_AFTER_MS = 600;

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

/** The hand-over records of a submitted session, so that the visualization follows a running project. */
function handOverRunningProject(page: Page, mutation: string) {
  return page.evaluate((name) => {
    const session = `iv-chaos-${name}`;
    const pid = `zaq-chaos-${name}`;
    localStorage.setItem('kvq_session_id', session);
    localStorage.setItem(`kvq_implemented_${session}`, pid);
    localStorage.setItem(
      'kvq_active_demand',
      JSON.stringify({ demandId: 'dm-chaos', sessionId: session, pid, goal: '', title: '混沌巡检' }),
    );
  }, mutation);
}

/**
 * The platform administrator signed in on `lane`'s page, with a demand of their own on the lane so
 * that the demand list has a detail to open.
 */
async function signedInOnLane(lane: Lane): Promise<Page> {
  const token = await signInThroughApi(inject('stubUrl'), PLATFORM_ADMIN, lane.origin);
  await callLane(lane, '/api/v1/vra/demands/', token, { title: DEMAND_TITLE, session_id: '' });
  return (await openSignedIn(browser, PLATFORM_ADMIN, { role: 'platform_admin', lane })).page;
}

/** A running project handed over and the demand list read: answers the entries of the navigation. */
async function readyToVisit(page: Page, name: string): Promise<string[]> {
  await handOverRunningProject(page, name);
  const entries = await page.locator('.sb-nav-item b').allTextContents();
  await demandItem(page).waitFor();
  return entries;
}

const demandItem = (page: Page) => page.getByTestId('demand-item').filter({ hasText: DEMAND_TITLE }).first();

/**
 * Every visit of a tour, in order, each through `visit` (its name, the title the top bar should
 * show, and the click that opens it). The frame starts on the first entry, the demand list, whose
 * detail is opened in place first; the first entry comes last, so that choosing it mounts the list
 * afresh after the detail.
 */
async function visitEveryPage(
  page: Page,
  entries: string[],
  visit: (name: string, title: string, open: () => Promise<void>) => Promise<void>,
) {
  await visit(DEMAND_VISIT, entries[0], () => demandItem(page).click());
  for (const index of [...entries.keys()].slice(1).concat(0))
    await visit(entries[index], entries[index], () => page.locator('.sb-nav-item').nth(index).click());
}

describe.concurrent('the page tour', () => {
  it.each(Object.keys(MUTATIONS))(
    'keeps every page standing when the platform answers with %s',
    (mutation) =>
      inTime(PAGE_TOUR_MS, async (at) => {
        at('opening the lane');
        const lane = await openLane(`pages-${mutation}`);
        at('signing in');
        const page = await signedInOnLane(lane);
        const settle = watchRequests(page, [inject('stubUrl'), lane.origin]);
        const pageErrors = watchPageErrors(page);
        // The list is read before chaos starts, so that the detail opens under it.
        const entries = await readyToVisit(page, mutation);
        await setLaneChaos(lane, mutation);

        const faults: string[] = [];
        let logged = (await laneRequests(lane)).length;
        await visitEveryPage(page, entries, async (visit, title, open) => {
          at(`the visit of ${visit}`);
          await open();
          await settle();
          const requests = await laneRequests(lane);
          const health = await pageHealth(page, title, { failedLoads: failedLoads(requests.slice(logged)) });
          const bad = [...pageErrors.take(), ...health];
          // What the platform was asked and what it answered tells a slow answer from a page that never asked.
          if (bad.length)
            bad.push(`loads: ${loadsSeen((await laneRequests(lane)).slice(logged)).join(', ')}`);
          logged = requests.length;
          if (bad.length && !faults.length) await screenshot(page, `chaos-${mutation}-first-fault`);
          for (const fault of bad) faults.push(`${visit}: ${fault}`);
          await backInFrame(page);
        });
        await page.context().close();
        expect(faults, `bad visits under ${mutation}:\n${faults.join('\n')}`).toEqual([]);
      }),
    PAGE_TOUR_MS + 30_000,
  );

  it(
    'claims no empty list on any page while its loads are still on their way',
    () =>
      inTime(PAGE_TOUR_MS, async (at) => {
        at('opening the lane');
        const lane = await openLane('pages-slow', { answerDelayMs: SLOW_ANSWER_MS });
        at('signing in');
        const page = await signedInOnLane(lane);
        const entries = await readyToVisit(page, 'slow');

        const faults: string[] = [];
        let looked = 0;
        // Each page is looked at while the loads its opening started are still open.
        await visitEveryPage(page, entries, async (visit, _title, open) => {
          at(`the visit of ${visit}`);
          // The loads of the page before hold the browser's connections: their answers come first. A
          // page that keeps loading is left behind all the same.
          await runningUntil(
            page,
            SLOW_ANSWER_MS * 3,
            async () => openLoads(await laneRequests(lane)).length === 0,
          );
          const before = (await laneRequests(lane)).length;
          await open();
          await page.waitForTimeout(LOOK_AFTER_MS);
          const unanswered = openLoads((await laneRequests(lane)).slice(before));
          if (!unanswered.length) return;
          looked += 1;
          for (const fault of await screenFaults(page, unanswered)) faults.push(`${visit}: ${fault}`);
        });
        await page.context().close();
        expect(faults, `pages looked at while their loads were open:\n${faults.join('\n')}`).toEqual([]);
        // Most pages load on every visit: a look that found none open saw nothing of this.
        expect(looked, 'visits looked at while loads were open').toBeGreaterThan(entries.length / 2);
      }),
    PAGE_TOUR_MS + 30_000,
  );
});
