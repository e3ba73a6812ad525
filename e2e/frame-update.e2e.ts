// The frame's update client against a stand-in for the shell's bridge: the badge and notice after
// the first check, the install action, and progress through the lazily loaded event chunk.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { seedSignedIn } from './frameSteps';

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

/** Defines the shell's global with scripted command answers and an emitter for its events. */
function fakeShell() {
  const callbacks = new Map<number, (data: unknown) => void>();
  let listener = 0;
  const calls: string[] = [];
  Object.assign(window, {
    __shellCalls: calls,
    __emitProgress: (percent: number) =>
      callbacks.get(listener)?.({ event: 'update://progress', id: 1, payload: { percent } }),
    __SHELL_INTERNALS__: {
      transformCallback(callback: (data: unknown) => void) {
        callbacks.set(callbacks.size + 1, callback);
        return callbacks.size;
      },
      unregisterCallback: (id: number) => callbacks.delete(id),
      invoke(command: string, args: { handler?: number }) {
        calls.push(command);
        if (command === 'plugin:event|listen') listener = args.handler ?? 0;
        if (command === 'update_check') {
          return Promise.resolve({
            available: true,
            current: '0.2.15',
            notes: '修复登录偶发失败\n看板刷新更快',
            version: '0.2.16',
          });
        }
        if (command === 'update_install') return new Promise(() => undefined);
        return Promise.resolve(1);
      },
    },
  });
}

const CLOCK_START = new Date('2026-01-05T09:00:00Z').getTime();

async function openFrameInShell(): Promise<{ page: Page; errors: string[] }> {
  const watched = await openPage(browser, 'about:blank');
  const { page } = watched;
  // Time moves only when the test says so: a slow start must not bring the first check forward.
  await page.clock.install({ time: CLOCK_START });
  await page.clock.pauseAt(CLOCK_START + 60_000);
  await page.addInitScript(fakeShell);
  await seedSignedIn(page, '13900000201');
  await page.goto(inject('webUrl'));
  await page.getByRole('button', { name: '跳过 →' }).click();
  await page.clock.runFor(500);
  await page.locator('.app-frame').waitFor();
  return watched;
}

const calls = (page: Page) =>
  page.evaluate(() => (window as unknown as { __shellCalls: string[] }).__shellCalls);

it('shows the found update after the first check and the install progress from the shell events', async () => {
  const { page, errors } = await openFrameInShell();
  // The listener is registered once the event chunk has arrived, which a loaded machine can delay
  // past the first checks; the clock moves on once it is in place.
  await expect.poll(() => calls(page), { timeout: 30_000 }).toContain('plugin:event|listen');
  await page.clock.runFor(19_000);
  expect(await calls(page)).not.toContain('update_check');
  await page.clock.runFor(1_000);
  const badge = page.getByTestId('vra-update-badge');
  await badge.waitFor();
  expect(await badge.textContent()).toMatch(/^🚀 有新版本 v0.2.16 · 点击更新本次更新了什么/);
  expect(await page.getByTestId('update-notice').textContent()).toContain('看板刷新更快');
  expect(await page.getByTestId('update-manual-download').getAttribute('target')).toBe('_blank');
  await badge.hover();
  await page.clock.runFor(300);
  await screenshot(page, 'frame-update-notice');

  await page.getByTestId('update-notice-install').click();
  await page.getByText('正在更新 0%').waitFor();
  await page.evaluate(() =>
    (window as unknown as { __emitProgress: (p: number) => void }).__emitProgress(57),
  );
  await page.getByText('正在更新 57%').waitFor();
  expect(await page.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('57');
  const filled = () =>
    page
      .locator('.update-notice-progress > .progress-fill')
      .evaluate(
        (fill) => fill.getBoundingClientRect().width / fill.parentElement!.getBoundingClientRect().width,
      );
  await expect.poll(filled).toBeCloseTo(0.57, 2);
  expect(await calls(page)).toEqual([
    'plugin:event|listen',
    'update_check',
    'update_check',
    'update_install',
  ]);
  await screenshot(page, 'frame-update-progress');
  expect(errors).toEqual([]);
  await page.context().close();
});
