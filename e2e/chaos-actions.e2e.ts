// The client acted through against a platform whose answers are bent in one way at a time (the
// stub's chaos mode): the platform administrator takes every step of the action table, from creating
// a demand to disabling a user, and each step is judged (actionTour.ts). Every distortion runs on a
// lane of its own, side by side with the others; straight answers run too, where every step must
// run and nothing may be wrong, which keeps the tour itself honest. Every bad step of a distortion
// is listed at once.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { MUTATIONS } from '../stub-platform/chaos.mjs';
import { ACTION_STEPS, MEMBER_TO_DISABLE, SEEDED_PROJECT } from './actionSteps';
import { runTour } from './actionTour';
import { launchBrowser, screenshot } from './browser';
import { callLane, openLane, setLaneChaos } from './chaosLanes';
import { openSignedIn } from './frameSteps';
import { signInThroughApi } from './loginSteps';

const PLATFORM_ADMIN = '13800000000';
const STRAIGHT = 'straight';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

describe.concurrent('the action tour', () => {
  it.each([STRAIGHT, ...Object.keys(MUTATIONS)])(
    'takes every step with the platform answering %s',
    async (mutation) => {
      const lane = await openLane(`tour-${mutation}`);
      const { page, token } = await openSignedIn(browser, PLATFORM_ADMIN, { role: 'platform_admin', lane });
      // A member to disable, and a project whose scripted run starts now, for the live board.
      await signInThroughApi(inject('stubUrl'), MEMBER_TO_DISABLE, lane.origin);
      await callLane(lane, `/api/v1/vra/board/decisions?pid=${SEEDED_PROJECT}`, token);
      const moments = new Map([['seeded run', Date.now()]]);
      if (mutation !== STRAIGHT) await setLaneChaos(lane, mutation);

      const { faults, notes } = await runTour({ page, lane, moments }, ACTION_STEPS, {
        mustRun: mutation === STRAIGHT,
      });
      await screenshot(page, `chaos-actions-${mutation}`);
      await page.context().close();
      if (notes.length) console.log(`steps that could not run under ${mutation}:\n${notes.join('\n')}`);
      expect(faults, `bad steps under ${mutation}:\n${faults.join('\n')}`).toEqual([]);
    },
    300_000,
  );
});
