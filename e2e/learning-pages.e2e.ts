import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { launchBrowser, screenshot } from './browser';
import { openSignedIn } from './frameSteps';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

/** A signed-in member on a tall window, so that a screenshot holds most of a long page. */
const openTall = (phone: string) => openSignedIn(browser, phone, { viewport: { width: 1360, height: 1900 } });

const openFromNavigation = (page: Page, label: string) =>
  page.locator('.sb-nav-item', { hasText: label }).click();

describe('organisational learning pages against the stub', () => {
  it('shows the metrics dashboard and sends the telemetry', async () => {
    const { page, errors } = await openTall('13900008301');
    await openFromNavigation(page, '组织度量');
    await page.getByText('智能组织 L2 · 可复用').waitFor();
    expect(await page.getByTestId('od-iq-value').textContent()).toBe('62.5/100');
    expect(await page.getByTestId('od-level-l1').textContent()).toContain('已沉淀 12 条 · 占比 50%');
    expect(await page.getByTestId('od-mirror-stat').count()).toBe(6);
    expect(await page.locator('.od-chip').textContent()).toBe('澄枢智能');
    await page.getByRole('button', { name: '回传脱敏遥测' }).click();
    expect(await page.locator('.od-fb-result.ok').textContent()).toMatch(
      /^已回传主脑经验库（id #exp-\d+）· 窗口 7d$/,
    );
    await screenshot(page, 'learning-metrics');
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('draws the loop network and lists the archived loops', async () => {
    const { page, errors } = await openTall('13900008302');
    await openFromNavigation(page, 'Loop 网络');
    await page.getByRole('img', { name: 'Loop 网络拓扑' }).waitFor();
    expect(await page.getByTestId('ln-curve-point').count()).toBe(5);
    expect(await page.getByTestId('ln-node').count()).toBe(5);
    expect(await page.getByTestId('ln-edge').count()).toBe(3);
    expect(await page.getByTestId('ln-row').count()).toBe(5);
    expect(await page.getByTestId('ln-summary').textContent()).toContain('↑ +31pt');
    await screenshot(page, 'learning-loops');
    expect(errors).toEqual([]);
    await page.context().close();
  });

  it('marks the brain tools against the allow-list and syncs', async () => {
    const { page, errors } = await openTall('13900008303');
    await openFromNavigation(page, '澄枢协同');
    await page.getByTestId('bb-tool').first().waitFor();
    expect(await page.getByTestId('bb-tool').count()).toBe(4);
    expect(await page.getByText('桌面可复用', { exact: true }).count()).toBe(2);
    expect(await page.getByTestId('bb-cap').count()).toBe(2);
    await page.getByRole('button', { name: '同步主脑能力' }).click();
    // The forced read may still be on its way when the button is back.
    const forcedReads = async () => {
      const log = (await (await fetch(`${inject('stubUrl')}/__stub/requests`)).json()) as {
        path: string;
        query: Record<string, string>;
      }[];
      return log.filter((request) => request.path === '/api/v1/vra/brain/manifest').map((r) => r.query.force);
    };
    await expect.poll(forcedReads).toContain('true');
    await page.getByRole('button', { name: '同步主脑能力' }).waitFor();
    await screenshot(page, 'learning-brain');
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
