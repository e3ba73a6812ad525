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
  // Number formatting that throws makes the governance page's budget figures throw while they render.
  await page.evaluate(() => {
    const format = Object.getOwnPropertyDescriptor(Intl.NumberFormat.prototype, 'format')!;
    (window as unknown as { restoreFormat: () => void }).restoreFormat = () =>
      Object.defineProperty(Intl.NumberFormat.prototype, 'format', format);
    Object.defineProperty(Intl.NumberFormat.prototype, 'format', {
      configurable: true,
      get: () => () => {
        throw new Error('number format failed');
      },
    });
  });
  await page.locator('.sb-nav-item', { hasText: '治理与成长' }).click();
  const failure = page.locator('.page-failure[role="alert"]');
  await failure.waitFor();
  await expect(failure.innerText()).resolves.toContain('number format failed');
  expect(await page.locator('.app-sidebar').count()).toBe(1);
  await screenshot(page, 'page-failure');

  await page.evaluate(() => (window as unknown as { restoreFormat: () => void }).restoreFormat());
  await failure.getByRole('button').click();
  await page.locator('.governance-panel').waitFor();
  expect(await failure.count()).toBe(0);
});
