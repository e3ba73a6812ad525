// Texts keep their box: a label of 100,000 characters, as a faulty platform can send, in every kind of
// one-line label and in the frame's own user texts, measured as Chromium lays them out at the main
// window's minimum size (1024 × 680).
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, inject, it } from 'vitest';
import { launchBrowser, openPage, screenshot } from './browser';
import { reachSignIn, signInThroughApi } from './loginSteps';
import { pastSplash } from './splash.mjs';

const LONG = 'W'.repeat(100_000);
const VIEWPORT = { width: 1024, height: 680 };
/** The one-line labels of the shared styles: badges, chips, pills, tags and ids. */
const LABELS = [
  'badge badge-info',
  'bd-wf-chip',
  'bd-evidence',
  'bd-choice',
  'role-chip role-builder',
  'od-chip',
  'ln-chip',
  'od-maturity',
  'od-principle',
  'mc-level-tag level-l1',
  'od-level-tag level-l2',
  'tk-id',
  'cut',
];

let browser: Browser;
beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(() => browser?.close());

type Box = {
  left: number;
  right: number;
  top: number;
  bottom: number;
  height: number;
  /** How wide the content is, and how wide the box shows it: wider content runs out of the box. */
  scrollWidth: number;
  clientWidth: number;
};

/** Shows `markup` in a fixed panel over the page and answers the boxes of the elements matching each selector. */
function boxesOf(page: Page, markup: string, selectors: string[]): Promise<Box[][]> {
  return page.evaluate(
    ({ markup, selectors }) => {
      document.getElementById('probe-panel')?.remove();
      const panel = document.createElement('div');
      panel.id = 'probe-panel';
      panel.style.cssText =
        'position:fixed;inset:0;z-index:100;overflow:auto;padding:16px;background:var(--bg-0)';
      panel.innerHTML = markup;
      document.body.append(panel);
      return selectors.map((selector) =>
        [...panel.querySelectorAll(selector)].map((element) => {
          const { left, right, top, bottom, height } = element.getBoundingClientRect();
          const { scrollWidth, clientWidth } = element;
          return { left, right, top, bottom, height, scrollWidth, clientWidth };
        }),
      );
    },
    { markup, selectors },
  );
}

const inside = (inner: Box, outer: Box) =>
  inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5;
const inView = (box: Box) => box.left >= 0 && box.right <= VIEWPORT.width && box.bottom <= VIEWPORT.height;

describe('one-line labels and table cells with a 100,000-character text', () => {
  let page: Page;
  beforeAll(async () => {
    ({ page } = await openPage(browser, inject('webUrl'), VIEWPORT));
    await reachSignIn(page);
  });

  it('cut the text inside their row and leave the control beside them in view', async () => {
    const rows = LABELS.map(
      (label) =>
        `<div class="row gap-s probe-row" style="width:440px">` +
        `<span class="${label} probe-label" title="${LONG}">${LONG}</span>` +
        `<button class="btn btn-sm probe-button">停用</button></div>`,
    ).join('');
    const grid = `<div style="display:grid;grid-template-columns:repeat(2,440px);gap:8px 24px">${rows}</div>`;
    const [rowBoxes, labelBoxes, buttonBoxes] = await boxesOf(page, grid, [
      '.probe-row',
      '.probe-label',
      '.probe-button',
    ]);
    await screenshot(page, 'text-boxes-labels');
    LABELS.forEach((label, i) => {
      expect(inside(labelBoxes[i], rowBoxes[i]), label).toBe(true);
      expect(labelBoxes[i].height, label).toBeLessThan(40);
      expect(inside(buttonBoxes[i], rowBoxes[i]) && inView(buttonBoxes[i]), label).toBe(true);
    });
  });

  it('keep a table row one line high with its action in view', async () => {
    const table =
      `<table style="width:640px"><tr class="probe-tr"><td>2026/3/7 09:05:01</td><td>${LONG}</td>` +
      `<td>短</td><td><button class="btn btn-sm probe-button">移除</button></td></tr></table>`;
    const [[row], [button]] = await boxesOf(page, table, ['.probe-tr', '.probe-button']);
    await screenshot(page, 'text-boxes-table');
    expect(row.height).toBeLessThan(60);
    expect(row.right).toBeLessThanOrEqual(16 + 640 + 0.5);
    expect(inView(button)).toBe(true);
  });

  it('wrap a name or paragraph without a break inside its box, the control beside it in view', async () => {
    const name = LONG.slice(0, 400);
    const markup =
      `<div class="probe-column" style="width:420px">` +
      `<div class="row gap-s probe-row"><b class="probe-name">${name}</b>` +
      `<button class="btn btn-sm probe-button">改名</button></div>` +
      `<p class="probe-paragraph">${name}</p></div>`;
    const [[column], [row], [shown], [button], [paragraph]] = await boxesOf(page, markup, [
      '.probe-column',
      '.probe-row',
      '.probe-name',
      '.probe-button',
      '.probe-paragraph',
    ]);
    await screenshot(page, 'text-boxes-wrapping');
    expect(inside(row, column) && inside(shown, row)).toBe(true);
    expect(inside(button, row) && inView(button)).toBe(true);
    expect(inside(paragraph, column)).toBe(true);
    // Text that does not wrap is wider than the box it shows in.
    for (const [text, box] of [
      ['name', shown],
      ['paragraph', paragraph],
    ] as const)
      expect(box.scrollWidth, text).toBeLessThanOrEqual(box.clientWidth);
  });
});

describe('the frame with a signed-in user whose texts are 100,000 characters long', () => {
  it('keeps the sidebar, the top bar and the sign-out button in view', async () => {
    const { page, errors } = await openPage(browser, 'about:blank', VIEWPORT);
    const token = await signInThroughApi(inject('stubUrl'), '13900000177');
    const user = {
      phone: `13900000177${'9'.repeat(100_000)}`,
      enterprise: { id: 'e', name: LONG, short: LONG, industry: '', size: '' },
      department: LONG,
      name: LONG,
      role: 'member',
    };
    await page.addInitScript(
      ([state, token]) => {
        localStorage.setItem('tavrine-vra-v0.1', state);
        localStorage.setItem('kvq_token', token);
      },
      [JSON.stringify({ user, wf: { stageIndex: 0, cycle: 1, reviews: [] }, chat: [] }), token],
    );
    await page.goto(inject('webUrl'));
    await pastSplash(page);
    await page.locator('.app-frame').waitFor();
    await screenshot(page, 'text-boxes-frame');

    const box = (selector: string) => page.locator(selector).first().boundingBox();
    const sidebar = (await box('.app-sidebar'))!;
    expect(sidebar.width).toBe(240);
    for (const selector of [
      '.sb-logout',
      '.user-avatar',
      '.topbar-user-text',
      '[data-testid="vra-version-badge"]',
    ]) {
      const { x, y, width, height } = (await box(selector))!;
      expect(x >= 0 && x + width <= VIEWPORT.width && y + height <= VIEWPORT.height, selector).toBe(true);
    }
    const topbar = (await box('.app-topbar'))!;
    expect(topbar.height).toBe(68);
    expect(await page.locator('.topbar-title h1').textContent()).toBe('需求管理');
    expect(errors).toEqual([]);
    await page.context().close();
  });
});
