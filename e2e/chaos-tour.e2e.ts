// The whole client against a platform whose answers are bent in one way at a time (the stub's chaos
// mode): for each mutation the platform administrator opens every page of the navigation, a demand's
// detail and the visualization of a running project. On every visit: no uncaught error, the frame
// still there, the page's content or its failure panel, and no garbage text. Every bad visit of a
// mutation is listed at once.
import type { Browser, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, expect, inject, it } from 'vitest';
import { MUTATIONS } from '../stub-platform/chaos.mjs';
import { launchBrowser, screenshot } from './browser';
import { openSignedIn } from './frameSteps';
import { signInThroughApi } from './loginSteps';
import { pageHealth, watchPageErrors, watchRequests } from './pageHealth';

const PLATFORM_ADMIN = '13800000000';
const DEMAND_TITLE = '混沌巡检需求';
const DEMAND_VISIT = '需求详情';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
  // A demand of the administrator's own, so that the demand list has a detail to open.
  const token = await signInThroughApi(inject('stubUrl'), PLATFORM_ADMIN);
  const created = await fetch(`${inject('stubUrl')}/api/v1/vra/demands/`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ title: DEMAND_TITLE, session_id: '' }),
  });
  expect(created.status).toBe(200);
});
afterEach(() => setChaos(null));
afterAll(() => browser?.close());

function setChaos(mutation: string | null) {
  return fetch(`${inject('stubUrl')}/__stub/chaos`, {
    method: 'POST',
    body: JSON.stringify({ mutation }),
  }).then((res) => expect(res.status).toBe(200));
}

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

/** Back in the frame after a visit lost it: the page reloaded, past the splash. */
async function recoverFrame(page: Page) {
  if ((await page.locator('.app-frame .app-sidebar').count()) > 0) return;
  await page.reload();
  await page.getByRole('button', { name: '跳过 →' }).click();
  await page.locator('.app-frame').waitFor();
}

it.each(Object.keys(MUTATIONS))(
  'keeps every page standing when the platform answers with %s',
  async (mutation) => {
    const { page } = await openSignedIn(browser, PLATFORM_ADMIN, { role: 'platform_admin' });
    const settle = watchRequests(page, [inject('stubUrl'), inject('webUrl')]);
    const pageErrors = watchPageErrors(page);
    await handOverRunningProject(page, mutation);
    const entries = await page.locator('.sb-nav-item b').allTextContents();
    // The list is read before chaos starts, so that the detail opens under it.
    await page.getByTestId('demand-item').filter({ hasText: DEMAND_TITLE }).first().waitFor();
    await setChaos(mutation);

    const faults: string[] = [];
    const panels: string[] = [];
    const look = async (visit: string, title: string) => {
      await settle();
      const health = await pageHealth(page, title);
      for (const fault of [...pageErrors.take(), ...health.faults]) faults.push(`${visit}: ${fault}`);
      if (health.failurePanel !== null) {
        panels.push(`${visit}: ${health.failurePanel.replace(/\s+/g, ' ')}`);
        if (panels.length === 1) await screenshot(page, `chaos-${mutation}-failure-panel`);
      }
      await recoverFrame(page);
    };

    // The frame starts on the first entry, the demand list, whose detail is opened in place.
    await page.getByTestId('demand-item').filter({ hasText: DEMAND_TITLE }).first().click();
    await look(DEMAND_VISIT, entries[0]);
    // The first entry last, so that choosing it mounts the list afresh after the detail.
    for (const index of [...entries.keys()].slice(1).concat(0)) {
      await page.locator('.sb-nav-item').nth(index).click();
      await look(entries[index], entries[index]);
    }
    await page.context().close();
    // Pages that held up only thanks to their failure panel: a reader there still throws.
    if (panels.length) console.log(`failure panels under ${mutation}:\n${panels.join('\n')}`);
    expect(faults, `bad visits under ${mutation}:\n${faults.join('\n')}`).toEqual([]);
  },
  120_000,
);
