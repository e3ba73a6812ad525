// Pages of Debian's Chromium for the browser tests.
import { mkdirSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from './chromium.mjs';

export const launchBrowser = (extraArgs: string[] = []): Promise<Browser> => launchChromium(extraArgs);

export interface WatchedPage {
  page: Page;
  /** Console errors and uncaught page errors seen so far. */
  errors: string[];
}

export async function openPage(
  browser: Browser,
  url: string,
  viewport = { width: 1360, height: 860 },
): Promise<WatchedPage> {
  const context = await browser.newContext({ viewport, locale: 'zh-CN' });
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  return { page, errors };
}

export async function screenshot(page: Page, name: string): Promise<void> {
  mkdirSync('build/screenshots', { recursive: true });
  // A picture for the reader of a report, which a busy machine may be slow to take.
  await page.screenshot({ path: `build/screenshots/${name}.png`, timeout: 30_000 });
}
