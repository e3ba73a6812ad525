// The client acted through against a platform whose answers are bent in one way at a time (the
// stub's chaos mode). The action tour: the platform administrator takes every step of the action
// table, from creating a demand to disabling a user. The sign-in pass, with the sign-in answers bent
// too (login, me, enterprises, register): a newcomer registers through the enterprise picker, the
// application restarts twice, then signs out, signs in again with the printed code and restarts
// twice again. Each step is judged (actionTour.ts, stepVerdict.ts). Every distortion runs on a lane
// of its own, side by side with the others; where the pages cannot act on what they load, the
// action tour bends the answers to actions alone, so that it reaches them. Straight answers run
// too, where every step must run and succeed, and the sign-in pass must end in the frame under the
// newcomer's name. Every lane must reach the steps whose place the page offers from what the lane
// seeded and loads (the demand steps on a demand seeded before the page first loads its list), and at
// least half of its steps: one that reaches fewer tells nothing. Each lane prints how many steps it
// ran; every bad step of a lane is listed at once.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { MUTATIONS, REFUSING } from '../stub-platform/chaos.mjs';
import {
  ACTION_STEPS,
  MEMBER_TO_DISABLE,
  REGISTERED_NAME,
  RUN_STEP_MS,
  SEEDED_DEMAND,
  SEEDED_PROJECT,
  SIGN_IN_STEPS,
} from './actionSteps';
import { runTour, type TourReport } from './actionTour';
import { launchBrowser, openPage, screenshot } from './browser';
import { callLane, openLane, setLaneChaos } from './chaosLanes';
import { openSignedIn } from './frameSteps';
import { inTime } from './inTime';
import { reachSignIn, signedInName, signInThroughApi } from './loginSteps';

const PLATFORM_ADMIN = '13800000000';
const STRAIGHT = 'straight';
const DISTORTIONS = [STRAIGHT, ...Object.keys(MUTATIONS)];
/**
 * Distortions under which the pages cannot act on what they load (no answer reads, lists come as
 * records and list nothing, or records come without ids they can use: missing, of the wrong type, too
 * long to be an id, or a name in place of every id, the owner's too): the action tour bends the
 * answers to actions alone there, so that the pages load and it reaches the actions, every one of
 * them refused or bent. The page tour bends the loads.
 */
const LOADS_UNUSABLE = [
  ...REFUSING,
  'wrong-types',
  'swapped-containers',
  'missing-fields',
  'long-strings',
  'prototype-values',
];
/** How long a tour may take on a loaded machine; a quiet one takes a third of it or less. */
const ACTION_TOUR_MS = 480_000;
const SIGN_IN_PASS_MS = 240_000;

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

/**
 * Prints how many steps ran, which could not and which did not pass, and fails with every bad step;
 * a distortion lane fails too when it reached fewer than half of its steps.
 */
function expectNoFaults(tour: string, mutation: string, report: TourReport) {
  const { faults, unreached, notes, ran, steps } = report;
  console.log(`${tour} under ${mutation}: ${ran} of ${steps} steps ran`);
  if (unreached.length) console.log(`steps that could not run under ${mutation}:\n${unreached.join('\n')}`);
  if (notes.length) console.log(`steps that did not pass under ${mutation}:\n${notes.join('\n')}`);
  if (ran * 2 < steps)
    faults.push(`reached only ${ran} of ${steps} steps; not reached:\n${unreached.join('\n')}`);
  expect(faults, `bad steps under ${mutation}:\n${faults.join('\n')}`).toEqual([]);
}

// One suite, so that the short sign-in passes fill the places the long action tours leave free.
describe.concurrent('acting through the client', () => {
  it.each(DISTORTIONS)(
    'takes every step with the platform answering %s',
    (mutation) =>
      inTime(ACTION_TOUR_MS, async (at) => {
        at('opening the lane and signing in');
        const lane = await openLane(`tour-${mutation}`, { runStepMs: RUN_STEP_MS });
        const moments = new Map<string, number>();
        // Before the pages load anything: a member to disable, a demand to work on should creating one
        // be refused, and a project whose scripted run starts now, for the live board.
        const { page } = await openSignedIn(browser, PLATFORM_ADMIN, {
          role: 'platform_admin',
          lane,
          beforeOpening: async (token) => {
            await signInThroughApi(inject('stubUrl'), MEMBER_TO_DISABLE, lane.origin);
            await callLane(lane, '/api/v1/vra/demands/', token, { title: SEEDED_DEMAND, session_id: '' });
            await callLane(lane, `/api/v1/vra/board/decisions?pid=${SEEDED_PROJECT}`, token);
            moments.set('seeded run', Date.now());
          },
        });
        if (mutation !== STRAIGHT)
          await setLaneChaos(lane, mutation, { actionsOnly: LOADS_UNUSABLE.includes(mutation) });

        const report = await runTour({ page, lane, moments }, ACTION_STEPS, {
          straight: mutation === STRAIGHT,
          at,
        });
        await screenshot(page, `chaos-actions-${mutation}`);
        await page.context().close();
        expectNoFaults('the action tour', mutation, report);
      }),
    ACTION_TOUR_MS + 30_000,
  );

  it.each(DISTORTIONS)(
    'signs in and restarts with the platform answering %s',
    (mutation) =>
      inTime(SIGN_IN_PASS_MS, async (at) => {
        at('opening the lane');
        const lane = await openLane(`sign-in-${mutation}`);
        if (mutation !== STRAIGHT) await setLaneChaos(lane, mutation, { sessions: true });
        const { page } = await openPage(browser, lane.webUrl);
        await reachSignIn(page);

        const straight = mutation === STRAIGHT;
        const report = await runTour({ page, lane, moments: new Map() }, SIGN_IN_STEPS, {
          straight,
          signedOut: true,
          at,
        });
        const name = await signedInName(page);
        if (straight && name !== REGISTERED_NAME)
          report.faults.push(`the pass ended ${name === null ? 'signed out' : `signed in as "${name}"`}`);
        await screenshot(page, `chaos-sign-in-${mutation}`);
        await page.context().close();
        expectNoFaults('the sign-in pass', mutation, report);
      }),
    SIGN_IN_PASS_MS + 30_000,
  );
});
