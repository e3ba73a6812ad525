// The enterprise's token budget: what is used, the caps, whether new work is refused, and the usage
// of recent periods. No operation raises.
import {
  errorMessage,
  jsonBody,
  loadedList,
  okOnlyWhenTrue,
  okUnlessFalse,
  withFallback,
} from './conventions';
import { fetchApi } from './request';
import {
  countOf,
  figureOrFlagOf,
  flagOf,
  isPlainObject,
  literalText,
  recordOf,
  shapesOf,
  textOf,
} from '../lib/readers';

export interface Budget {
  ok: boolean;
  used_tokens: number;
  used_cost_cny: number;
  /** null: no cap. */
  limit_tokens: number | null;
  limit_cost_cny: number | null;
  /** New work is refused. */
  blocked: boolean;
  reason: string;
  period: string;
}

export interface BudgetQuotaItem {
  period: string;
  used_tokens: number;
  used_cost_cny: number;
  blocked: boolean;
}

/** A cap: null (no cap) for null, absent or the empty text; otherwise `figureOrFlagOf`. */
const capOf = (value: unknown): number | null =>
  value === null || value === undefined || value === '' ? null : figureOrFlagOf(value);

const NO_PERIOD = '本周期';

/** Each figure of the budget under each of the names the platform has given it. */
const FIGURE_NAMES = {
  used_tokens: ['used_tokens', 'tokens_used', 'total_tokens'],
  used_cost_cny: ['used_cost_cny', 'cost_cny', 'est_cost_cny'],
  limit_tokens: ['limit_tokens', 'token_limit', 'max_tokens'],
  limit_cost_cny: ['limit_cost_cny', 'cost_limit', 'max_cost_cny'],
};

/** The budget's answer in either layout (figures at the top, or under `budget` and `check_budget`),
 * each figure under any of its names. */
export function normalizeBudget(body: unknown): Budget {
  const root = recordOf(body);
  const budget = isPlainObject(root.budget) ? root.budget : root;
  const check = recordOf(root.check_budget);
  const figure = (...names: string[]): unknown => {
    for (const name of names) {
      const value = budget[name] ?? check[name];
      if (value !== undefined) return value;
    }
    return undefined;
  };
  // An answer that holds none of the figures is no budget, even when it does not say `ok` false.
  const holdsFigures = Object.values(FIGURE_NAMES).some((names) => figure(...names) !== undefined);
  return {
    ok: okUnlessFalse(root) && holdsFigures,
    used_tokens: figureOrFlagOf(figure(...FIGURE_NAMES.used_tokens)),
    used_cost_cny: figureOrFlagOf(figure(...FIGURE_NAMES.used_cost_cny)),
    limit_tokens: capOf(figure(...FIGURE_NAMES.limit_tokens)),
    limit_cost_cny: capOf(figure(...FIGURE_NAMES.limit_cost_cny)),
    blocked: check.blocked === true || budget.blocked === true,
    reason: literalText(check.reason ?? check.note ?? budget.reason),
    period: literalText(budget.period) || NO_PERIOD,
  };
}

const BUDGET = '/api/v1/vra/budget';

export function getBudget(signal?: AbortSignal): Promise<Budget> {
  return withFallback(
    async () => normalizeBudget(await fetchApi(BUDGET, { signal })),
    () => ({
      ok: false,
      used_tokens: 0,
      used_cost_cny: 0,
      limit_tokens: null,
      limit_cost_cny: null,
      blocked: false,
      reason: '预算数据暂不可用',
      period: NO_PERIOD,
    }),
  );
}

/**
 * Sends the caller's settings as they are (the governance page sends {limit_tokens}). The cap is set
 * only when the answer's `ok` is exactly true; `reason` is the refusal text, empty when there is none.
 */
export function updateBudget(settings: object): Promise<{ ok: boolean; reason: string }> {
  return withFallback(
    async () => {
      const body = recordOf(await fetchApi(BUDGET, { method: 'PUT', body: jsonBody(settings) }));
      return { ok: okOnlyWhenTrue(body), reason: textOf(body.reason) };
    },
    (error) => ({ ok: false, reason: errorMessage(error) }),
  );
}

/** A missing or non-numeric figure counts as 0; items that are no records are skipped. */
const readQuota = (items: unknown): BudgetQuotaItem[] =>
  shapesOf(items, { period: textOf, used_tokens: countOf, used_cost_cny: countOf, blocked: flagOf });

/** The usage of the recent periods. */
export function getBudgetQuota(signal?: AbortSignal): Promise<{ ok: boolean; items: BudgetQuotaItem[] }> {
  return withFallback(
    async () => {
      const items = loadedList(await fetchApi(`${BUDGET}/quota?active=7`, { signal }));
      return { ok: items !== null, items: readQuota(items) };
    },
    () => ({ ok: false, items: [] }),
  );
}
