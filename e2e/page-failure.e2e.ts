import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchBrowser, screenshot } from './browser';
import { openSignedIn } from './frameSteps';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

it('shows a page that throws as a failure panel inside the frame, and mounts it afresh on retry', async () => {
  const { page } = await openSignedIn(browser, '13800000000');
  // Date formatting that throws makes the knowledge base's document rows throw while they render.
  await page.evaluate(() => {
    const format = Date.prototype.toLocaleDateString;
    (window as unknown as { __restoreDates: () => void }).__restoreDates = () => {
      Date.prototype.toLocaleDateString = format;
    };
    Date.prototype.toLocaleDateString = () => {
      throw new Error('toLocaleDateString failed');
    };
  });
  await page.locator('.sb-nav-item', { hasText: '知识库' }).click();
  const failure = page.locator('.page-failure[role="alert"]');
  await failure.waitFor();
  await expect(failure.innerText()).resolves.toContain('toLocaleDateString failed');
  expect(await page.locator('.app-sidebar').count()).toBe(1);
  await screenshot(page, 'page-failure');

  await page.evaluate(() => (window as unknown as { __restoreDates: () => void }).__restoreDates());
  await failure.getByRole('button').click();
  await page.locator('.knowledge').waitFor();
  expect(await failure.count()).toBe(0);
});
