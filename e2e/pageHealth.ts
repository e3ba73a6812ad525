// What a page of the frame must show whatever the platform answered: the frame, its own title and
// the page's content, with no failure panel in its place, no loading text that stays once the
// answers are in, and no text that only a broken reader produces. Stricter looks, for the tours: no
// empty state under a failed load without a word of the failure, no control out of reach and no
// row taller than the window.
import type { Page, Request } from 'playwright-core';
import { LOADING, screenFaults } from './screenFaults';

/** Words that reach the screen only when a value of the wrong kind was turned into text. */
const GARBAGE = /\bundefined\b|\bNaN\b|Invalid Date|\[object Object\]|\[native code\]/;

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Resolves once the page's document has not changed for `quietMs`, counted by the page's own clock,
 * and the page has drawn two frames, so that a change it holds back for its next frame is in; or
 * after `limitMs`. True when it went quiet. A page gone meanwhile (a reload, a closed context)
 * counts as not quiet.
 */
function documentQuiet(page: Page, quietMs: number, limitMs: number): Promise<boolean> {
  return page
    .evaluate(
      ([quiet, limit]) =>
        new Promise<boolean>((resolve) => {
          let timer: ReturnType<typeof setTimeout> | undefined;
          let quietLongEnough = false;
          let framesDrawn = false;
          const finish = (wentQuiet: boolean) => {
            observer.disconnect();
            clearTimeout(timer);
            clearTimeout(cap);
            resolve(wentQuiet);
          };
          const finishOnceQuiet = () => quietLongEnough && framesDrawn && finish(true);
          const wait = () => {
            quietLongEnough = false;
            clearTimeout(timer);
            timer = setTimeout(() => {
              quietLongEnough = true;
              finishOnceQuiet();
            }, quiet);
          };
          requestAnimationFrame(() =>
            requestAnimationFrame(() => {
              framesDrawn = true;
              finishOnceQuiet();
            }),
          );
          const observer = new MutationObserver(wait);
          const cap = setTimeout(() => finish(false), limit);
          observer.observe(document, {
            subtree: true,
            childList: true,
            characterData: true,
            attributes: true,
          });
          wait();
        }),
      [quietMs, limitMs] as const,
    )
    .catch(() => false);
}

/** Whether a request's path is that of a long-lived event stream, which never settles. */
export const isEventStream = (path: string) => path.endsWith('/events');

/**
 * Follows a page's requests to the `origins` (the platform's, and the page's own for the code of a
 * page loaded at its first visit), leaving out the long-lived event streams.
 */
export function watchRequests(page: Page, origins: readonly string[]) {
  const pending = new Set<Request>();
  let started = 0;
  const followed = (request: Request) =>
    origins.some((origin) => request.url().startsWith(origin)) &&
    !isEventStream(new URL(request.url()).pathname);
  page.on('request', (request) => {
    if (!followed(request)) return;
    pending.add(request);
    started += 1;
  });
  page.on('requestfinished', (request) => pending.delete(request));
  page.on('requestfailed', (request) => pending.delete(request));

  /**
   * Waits until, for `quietMs`, no request has been open and the page's document has not changed:
   * the page has then drawn what the answers brought, which a busy machine can delay well past the
   * network's own quiet spell. At most `limitMs`.
   */
  return async function settle(quietMs = 300, limitMs = 8000): Promise<void> {
    const deadline = Date.now() + limitMs;
    while (Date.now() < deadline && !page.isClosed()) {
      if (pending.size > 0) {
        await sleep(50);
        continue;
      }
      const before = started;
      // No request started while the document was quiet: the network was quiet all along too.
      if (await documentQuiet(page, quietMs, deadline - Date.now())) {
        if (started === before) return;
      } else await sleep(50);
    }
  };
}

/**
 * Uncaught errors of a page, each with the first frame of its stack; `take` empties the list, `seen`
 * counts what is in it.
 */
export function watchPageErrors(page: Page) {
  const seen: string[] = [];
  page.on('pageerror', (error) => {
    const where = error.stack?.split('\n').find((line) => line.trim().startsWith('at '));
    seen.push(`uncaught ${error.name}: ${error.message}${where ? ` (${where.trim()})` : ''}`);
  });
  return { take: () => seen.splice(0), seen: () => seen.length };
}

export interface StrictLooks {
  /** Loads of this visit that failed ("GET /path 500"): an empty state then needs a failure line. */
  failedLoads: string[];
  /** The sign-in screen in place of the frame is fine too. */
  signedOut?: boolean;
}

/**
 * How long a loading text may stay once the page's requests have settled. A loaded machine (the
 * tours run beside the native builds) can take seconds for the page's work between two requests:
 * handing a load to the request worker, starting its request, drawing the answer. A load that never
 * ends stays far longer.
 */
const LOADING_LEFT_MS = 10_000;

/** The loading text the window still shows after a while, or null when it shows none. */
async function stuckLoading(page: Page): Promise<string | null> {
  const found = () =>
    page.evaluate((loading) => {
      const texts = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = texts.nextNode(); node; node = texts.nextNode()) {
        const holder = node.parentElement;
        const text = node.textContent ?? '';
        if (holder && new RegExp(loading).test(text) && holder.checkVisibility()) return text.trim();
      }
      return null;
    }, LOADING.source);
  const deadline = Date.now() + LOADING_LEFT_MS;
  let text = await found();
  while (text !== null && Date.now() < deadline) {
    await sleep(200);
    text = await found();
  }
  return text;
}

/**
 * What is wrong with the frame showing the page titled `title` (any title when null), in words:
 * empty when the page holds up. A failure panel in place of the page's content is a fault too: a
 * reader there threw. With `strict`, also looks at empty states, controls and rows.
 */
export async function pageHealth(page: Page, title: string | null, strict?: StrictLooks): Promise<string[]> {
  const faults: string[] = [];
  const frame = await page.evaluate((garbage) => {
    // Set by the markup in the chaos mode's texts if platform text was ever rendered as HTML.
    const marked = window as { __chaosMarkupRan?: number };
    const markupRan = marked.__chaosMarkupRan !== undefined;
    delete marked.__chaosMarkupRan;
    const text = document.body.innerText;
    const seen = new Map<string, string>();
    for (const found of text.matchAll(new RegExp(garbage, 'g'))) {
      if (seen.has(found[0])) continue;
      const around = text.slice(Math.max(0, found.index - 30), found.index + found[0].length + 30);
      seen.set(found[0], around.replace(/\s+/g, ' '));
    }
    return {
      signInScreen: document.querySelector('.auth-card') !== null,
      sidebar: document.querySelectorAll('.app-sidebar .sb-nav-item').length,
      topBar: document.querySelector('.app-topbar .topbar-title h1')?.textContent ?? null,
      content: (document.querySelector('main.app-content') as HTMLElement | null)?.innerText.trim() ?? null,
      failurePanel:
        (document.querySelector('main.app-content .page-failure') as HTMLElement | null)?.innerText ?? null,
      garbage: [...seen],
      markupRan,
    };
  }, GARBAGE.source);
  if (strict?.signedOut && frame.sidebar === 0) {
    // Signed out, the sign-in screen stands in for the frame.
    if (!frame.signInScreen) faults.push('neither the frame nor the sign-in screen on show');
  } else {
    if (frame.sidebar === 0) faults.push('sidebar gone');
    if (frame.topBar === null) faults.push('top bar gone');
    else if (title !== null && frame.topBar !== title) faults.push(`top bar shows "${frame.topBar}"`);
    if (frame.content === null) faults.push('content area gone');
    else if (!frame.content) faults.push('content area empty');
  }
  for (const [found, around] of frame.garbage) faults.push(`shows "${found}" in "…${around}…"`);
  if (frame.markupRan) faults.push('platform text ran as markup');
  if (frame.failurePanel !== null)
    faults.push(`failure panel "${frame.failurePanel.replace(/\s+/g, ' ').slice(0, 200)}"`);
  const loading = await stuckLoading(page);
  if (loading !== null) faults.push(`stuck on "${loading.slice(0, 80)}"`);
  if (strict) faults.push(...(await screenFaults(page, strict.failedLoads)));
  return faults;
}
