import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

it('loads the built page without a console error', async () => {
  const { page, errors } = await openPage(browser, inject('webUrl'));
  await page.waitForLoadState('networkidle');
  expect(await page.locator('#root').count()).toBe(1);
  expect(await page.locator('meta[name="theme-color"]').getAttribute('content')).toBe('#0B1020');
  await screenshot(page, 'start');
  expect(errors).toEqual([]);
});
