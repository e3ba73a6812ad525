// The theme's rules as Chromium applies them, checked on the sign-in page at the main window's
// minimum size (1024 × 680).
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { reachSignIn } from './loginSteps';

let browser: Browser;
let page: Page;

beforeAll(async () => {
  browser = await launchBrowser();
  ({ page } = await openPage(browser, inject('webUrl'), { width: 1024, height: 680 }));
  await reachSignIn(page);
  await screenshot(page, 'sign-in-1024x680');
});
afterAll(() => browser?.close());

/** Adds markup to the page and answers computed style values of the element matching `probe`. */
function styleOf(markup: string, probe: string, properties: string[]) {
  return page.evaluate(
    ({ markup, probe, properties }) => {
      const host = document.createElement('div');
      host.innerHTML = markup;
      document.getElementById('root')!.append(host);
      const style = getComputedStyle(host.querySelector(probe)!);
      const values = Object.fromEntries(properties.map((p) => [p, style.getPropertyValue(p)]));
      host.remove();
      return values;
    },
    { markup, probe, properties },
  );
}

const columns = (template: string) => template.trim().split(/\s+/).length;

describe('theme', () => {
  it('shows a disabled button dimmed with the not-allowed cursor and no lift on hover', async () => {
    await page.evaluate(() => {
      const button = document.createElement('button');
      button.className = 'btn';
      button.id = 'probe-button';
      button.disabled = true;
      button.textContent = '不可用';
      document.querySelector('.auth-card')!.append(button);
    });
    await page.hover('#probe-button', { force: true });
    const style = await page.$eval('#probe-button', (b) => {
      const s = getComputedStyle(b);
      return { opacity: s.opacity, cursor: s.cursor, transform: s.transform };
    });
    expect(style).toEqual({ opacity: '0.45', cursor: 'not-allowed', transform: 'none' });
    await page.$eval('#probe-button', (b) => b.remove());
  });

  it('never scrolls the document as a whole', async () => {
    await page.evaluate(() => {
      const tall = document.createElement('div');
      tall.id = 'probe-tall';
      tall.style.height = '4000px';
      document.body.append(tall);
    });
    await page.mouse.move(20, 20);
    await page.mouse.wheel(0, 1500);
    await page.waitForTimeout(300);
    expect(await page.evaluate(() => [window.scrollY, document.scrollingElement!.scrollTop])).toEqual([0, 0]);
    await page.$eval('#probe-tall', (tall) => tall.remove());
  });

  it('applies the 1100 px rules at 1024 px, and not the 900 px and 860 px ones', async () => {
    const tiles = '<div class="mc-stats"><div></div><div></div><div></div><div></div></div>';
    expect(
      columns((await styleOf(tiles, '.mc-stats', ['grid-template-columns']))['grid-template-columns']),
    ).toBe(2);
    const row = '<div class="tk-tr"><i></i><i></i><i></i><i></i><i class="fifth"></i><i></i></div>';
    expect(columns((await styleOf(row, '.tk-tr', ['grid-template-columns']))['grid-template-columns'])).toBe(
      6,
    );
    expect(await styleOf(row, '.fifth', ['display'])).toEqual({ display: 'block' });
    const curve = '<div class="ln-curve-wrap"><div></div><div></div></div>';
    expect(await styleOf(curve, '.ln-curve-wrap', ['flex-direction'])).toEqual({ 'flex-direction': 'row' });

    await page.setViewportSize({ width: 880, height: 680 });
    expect(columns((await styleOf(row, '.tk-tr', ['grid-template-columns']))['grid-template-columns'])).toBe(
      4,
    );
    expect(await styleOf(row, '.fifth', ['display'])).toEqual({ display: 'none' });
    await page.setViewportSize({ width: 1024, height: 680 });
  });

  it("ends every animation at once when reduced motion is asked for, while the splash bar's fill goes on", async () => {
    const running = ['animation-name', 'animation-duration', 'animation-iteration-count'];
    const avatar = '<div class="av2 av2-mood-listening"><svg><circle class="av2-wave"/></svg></div>';
    const spinner = '<span class="spinner"></span>';
    expect(await styleOf(avatar, '.av2-wave', running)).toEqual({
      'animation-name': 'av2-wave',
      'animation-duration': '1.8s',
      'animation-iteration-count': 'infinite',
    });
    await page.emulateMedia({ reducedMotion: 'reduce' });
    const ended = { 'animation-duration': '1e-05s', 'animation-iteration-count': '1' };
    expect(await styleOf(avatar, '.av2-wave', running)).toEqual({ 'animation-name': 'av2-wave', ...ended });
    expect(await styleOf(spinner, '.spinner', running)).toEqual({ 'animation-name': 'spin', ...ended });
    const skip = '<button class="splash-skip">跳过</button>';
    expect(await styleOf(skip, '.splash-skip', ['animation-duration', 'animation-delay'])).toEqual({
      'animation-duration': '1e-05s',
      'animation-delay': '0s',
    });
    // The fill of a splash bar shown 1.5 s ago: about a quarter of the way (1 s of its 4.2 s after 0.5 s).
    const filled = await page.evaluate(async () => {
      const host = document.createElement('div');
      host.innerHTML = '<div class="splash-bar"><div class="fill"></div></div>';
      document.getElementById('root')!.append(host);
      await new Promise((done) => setTimeout(done, 1500));
      const { a } = new DOMMatrix(getComputedStyle(host.querySelector('.fill')!).transform);
      host.remove();
      return a;
    });
    expect(filled).toBeGreaterThan(0.1);
    expect(filled).toBeLessThan(0.5);
    await page.emulateMedia({ reducedMotion: 'no-preference' });
  });
});
