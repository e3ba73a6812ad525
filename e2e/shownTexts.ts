// Notes what a page draws while a tour acts on it: each added element as "<classes role=… testid=…>
// text", each element with a test id and each list option inside it on a line of its own, and each
// rewritten text. What
// the user typed and the rewritten labels of controls are left out: a controlled field rewrites its
// own text and a button's label changes with its state, and neither is an answer of the platform.
import type { Page } from 'playwright-core';

/** Starts noting on `page` (and on every document it loads next); the answer hands the notes over. */
export async function watchShownTexts(page: Page): Promise<() => Promise<string[]>> {
  const watch = () => {
    const FIELDS = 'textarea, input, select, [contenteditable]';
    const CONTROLS = `${FIELDS}, button, [role="button"], [role="tab"]`;
    const TEXT_LIMIT = 300;
    const within = (node: Node, selector: string) =>
      (node instanceof Element ? node : node.parentElement)?.closest(selector) != null;
    /** The text of `node` outside any field in it. */
    const textOf = (node: Node) => {
      if (!(node instanceof Element)) return node.textContent ?? '';
      let text = '';
      const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
      for (let leaf = walker.nextNode(); leaf && text.length < TEXT_LIMIT; leaf = walker.nextNode()) {
        if (!within(leaf, FIELDS)) text += leaf.textContent ?? '';
      }
      return text;
    };
    const tagOf = (node: Node) => {
      if (!(node instanceof Element)) return '';
      const classes = typeof node.className === 'string' ? node.className : '';
      const role = node.getAttribute('role');
      const testId = node.getAttribute('data-testid');
      return `${classes}${role ? ` role=${role}` : ''}${testId ? ` testid=${testId}` : ''}`;
    };
    const shown: string[] = [];
    const note = (node: Node) => shown.push(`<${tagOf(node)}> ${textOf(node).slice(0, TEXT_LIMIT)}`);
    Object.assign(window, { tourShownTexts: shown });
    new MutationObserver((records) => {
      for (const record of records) {
        if (record.type === 'characterData' && !within(record.target, CONTROLS))
          shown.push((record.target.textContent ?? '').slice(0, TEXT_LIMIT));
        for (const node of record.addedNodes) {
          // A text put into a control is its label changing, or a field's own text.
          if (within(node, node instanceof Element ? FIELDS : CONTROLS)) continue;
          note(node);
          if (node instanceof Element) node.querySelectorAll('[data-testid], [role="option"]').forEach(note);
        }
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  };
  await page.addInitScript(watch);
  await page.evaluate(watch);
  return () =>
    page
      .evaluate(() => (window as unknown as { tourShownTexts?: string[] }).tourShownTexts?.splice(0) ?? [])
      .catch(() => [] as string[]);
}
