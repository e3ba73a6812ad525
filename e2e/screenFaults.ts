// The stricter looks at the whole window after an action: a lone "null" drawn as text, an empty
// state shown under a failed load with no word of the failure beside it, a control that long texts
// pushed out of reach, and a row taller than the window.
import type { Page } from 'playwright-core';

/**
 * The pages' empty states: texts shown when a list or figure loaded from the platform has nothing to
 * show. Empty states of what the page holds itself (the local workflow's rounds) are not among them.
 */
export const EMPTY_STATES = [
  '尚无需求',
  '还没有参与人',
  '暂无可邀请成员',
  '还没有澄清记录',
  '还没有讨论',
  '暂无执行记录',
  '暂无用量数据',
  '暂无任务',
  '该状态下暂无任务',
  '暂无支持平台',
  '暂无本企业的调用审计记录',
  '暂无员工数据',
  '还没有文档',
  '还没有经验',
  '经验库为空',
  '审核队列已清空',
  '还没有完工的 Loop',
  '还没有可展示的 Loop 网络',
  '暂无归档的 Loop 记录',
  '暂无可复用能力',
  '暂无部门',
  '暂无员工',
  '暂无企业',
  '暂无用户',
  '暂无趋势',
  '尚无记录',
  '暂无反馈记录',
  '暂无更新日志',
  '该公司尚未加入我们',
];

/** Texts a page shows while it waits for an answer: "正在加载…", "正在读取…", "加载中…". */
export const LOADING = /正在(加载|读取)|加载中/;

/**
 * A word of a failure: the shared failure line, or a page's own failure text ("…加载失败",
 * "预算数据暂不可用", "读取失败", "历史加载失败：…").
 */
export const FAILURE_LINE = { selector: '.load-failed-line', text: '失败|不可用' };

/** How many levels above an empty state its failure line may sit: beside it, or beside its box. */
const FAILURE_LINE_REACH = 3;

/** A control more than this many window heights down its scroll box was pushed out of reach. */
const DEEPEST_CONTROL = 20;

const CONTROLS =
  'button, a[href], input:not([type="hidden"]), select, textarea, [role="button"], [role="tab"]';
const ROWS =
  'tr, li, [role="row"], [role="listitem"], [data-testid$="-row"], [data-testid$="-item"], ' +
  '[class*="-row"], .badge, [class*="chip"], [class*="pill"]';

/**
 * What is wrong on the screen, in words; `failedLoads` are the loads of this step that brought no
 * data: failed, or not answered yet.
 */
export function screenFaults(page: Page, failedLoads: string[]): Promise<string[]> {
  return page.evaluate(
    ({ failedLoads, empties, loading, failure, reach, deepest, controls, rows }) => {
      const faults: string[] = [];
      const W = window.innerWidth;
      const H = window.innerHeight;
      const shown = (el: Element) => el.checkVisibility({ opacityProperty: true, visibilityProperty: true });
      const named = (el: Element) =>
        (el.getAttribute('aria-label') || el.textContent || el.getAttribute('placeholder') || el.tagName)
          .replace(/\s+/g, ' ')
          .trim()
          .slice(0, 40);
      /** Adds one fault per kind, with the number of further cases. */
      const report = (kind: string, found: string[]) => {
        if (found.length)
          faults.push(`${kind}: ${found[0]}${found.length > 1 ? ` (and ${found.length - 1} more)` : ''}`);
      };

      const texts = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      const lone: string[] = [];
      const emptyStates: Element[] = [];
      for (let node = texts.nextNode(); node; node = texts.nextNode()) {
        const holder = node.parentElement;
        if (!holder || !shown(holder)) continue;
        const text = (node.textContent ?? '').trim();
        if (text === 'null') lone.push(named(holder.parentElement ?? holder));
        // An empty state that says it is still reading ("尚无记录，正在读取…") claims nothing yet.
        const reading = new RegExp(loading).test(holder.textContent ?? '');
        if (empties.some((empty) => text.startsWith(empty)) && !reading) emptyStates.push(holder);
      }
      report('shows a lone "null"', lone);

      if (failedLoads.length) {
        const failureText = new RegExp(failure.text);
        const saysFailure = (el: Element) =>
          el.querySelector(failure.selector) !== null || failureText.test(el.textContent ?? '');
        const silent = emptyStates.filter((el) => {
          let box: Element | null = el;
          for (let level = 0; box && level <= reach; level += 1, box = box.parentElement) {
            if (saysFailure(box)) return false;
          }
          return true;
        });
        report(
          `shows an empty state with no failure line after ${failedLoads.join(', ')}`,
          silent.map((el) => `"${named(el)}"`),
        );
      }

      const outside: string[] = [];
      const oversized: string[] = [];
      const pushed: string[] = [];
      for (const el of document.querySelectorAll(controls)) {
        if (!shown(el)) continue;
        const box = el.getBoundingClientRect();
        if (box.width === 0 && box.height === 0) continue;
        if (box.left < -1 || box.right > W + 1) outside.push(`"${named(el)}" at x ${Math.round(box.left)}`);
        if (box.width > W || box.height > H)
          oversized.push(`"${named(el)}" ${Math.round(box.width)}×${Math.round(box.height)} px`);
        let scroller = el.parentElement;
        while (
          scroller &&
          !(
            scroller.scrollHeight > scroller.clientHeight + 1 &&
            /auto|scroll/.test(getComputedStyle(scroller).overflowY)
          )
        )
          scroller = scroller.parentElement;
        if (scroller) {
          const depth = box.top - scroller.getBoundingClientRect().top + scroller.scrollTop;
          if (depth > deepest * H) pushed.push(`"${named(el)}" ${Math.round(depth)} px down`);
        }
      }
      report('a control lies outside the window', outside);
      report('a control is larger than the window', oversized);
      report('a control was pushed out of reach', pushed);

      const tall: string[] = [];
      for (const el of document.querySelectorAll(rows)) {
        if (!shown(el)) continue;
        const height = el.getBoundingClientRect().height;
        if (height > H) tall.push(`"${named(el)}" ${Math.round(height)} px`);
      }
      report('a row is taller than the window', tall);
      return faults;
    },
    {
      failedLoads,
      empties: EMPTY_STATES,
      loading: LOADING.source,
      failure: FAILURE_LINE,
      reach: FAILURE_LINE_REACH,
      deepest: DEEPEST_CONTROL,
      controls: CONTROLS,
      rows: ROWS,
    },
  );
}
