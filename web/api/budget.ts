// The enterprise's token budget: what is used, the caps, whether new work is refused, and the usage
// of recent periods. No operation raises.
import { errorMessage, itemsOrEmpty, jsonBody, okUnlessFalse, withFallback } from './conventions';
import { fetchApi } from './request';
import { isPlainObject as isRecord } from '../lib/readers';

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

/** A finite number stays; anything else becomes its number value, 0 when that is none. */
export function toNumber(value: unknown): number {
  if (typeof value === 'number' && Number.isFinite(value)) return value;
  return Number(value) || 0;
}

/** null for null, absent or the empty text; otherwise `toNumber`. */
export const toNumberOrNull = (value: unknown): number | null =>
  value === null || value === undefined || value === '' ? null : toNumber(value);

/** A text stays; null or absent becomes the empty text; anything else its text form. */
export const toText = (value: unknown): string =>
  typeof value === 'string' ? value : value === null || value === undefined ? '' : String(value);

/** The budget's answer in either layout (figures at the top, or under `budget` and `check_budget`),
 * each figure under any of its names. */
export function normalizeBudget(body: unknown): Budget {
  const root = isRecord(body) ? body : {};
  const budget = isRecord(root.budget) ? root.budget : root;
  const check = isRecord(root.check_budget) ? root.check_budget : {};
  const figure = (...names: string[]): unknown => {
    for (const name of names) {
      const value = budget[name] ?? check[name];
      if (value !== undefined) return value;
    }
    return undefined;
  };
  return {
    ok: okUnlessFalse(root),
    used_tokens: toNumber(figure('used_tokens', 'tokens_used', 'total_tokens')),
    used_cost_cny: toNumber(figure('used_cost_cny', 'cost_cny', 'est_cost_cny')),
    limit_tokens: toNumberOrNull(figure('limit_tokens', 'token_limit', 'max_tokens')),
    limit_cost_cny: toNumberOrNull(figure('limit_cost_cny', 'cost_limit', 'max_cost_cny')),
    blocked: check.blocked === true || budget.blocked === true,
    reason: toText(check.reason ?? check.note ?? budget.reason),
    period: toText(budget.period ?? '本周期'),
  };
}

const BUDGET = '/api/v1/vra/budget';

export function getBudget(): Promise<Budget> {
  return withFallback(
    async () => normalizeBudget(await fetchApi(BUDGET)),
    () => ({
      ok: false,
      used_tokens: 0,
      used_cost_cny: 0,
      limit_tokens: null,
      limit_cost_cny: null,
      blocked: false,
      reason: '预算数据暂不可用',
      period: '本周期',
    }),
  );
}

/** Sends the caller's settings as they are (the governance page sends {limit_tokens}). */
export function updateBudget(settings: object): Promise<{ ok: boolean; reason?: string }> {
  return withFallback(
    () => fetchApi<{ ok: boolean; reason?: string }>(BUDGET, { method: 'PUT', body: jsonBody(settings) }),
    (error) => ({ ok: false, reason: errorMessage(error) }),
  );
}

/** The usage of the recent periods. */
export function getBudgetQuota(): Promise<{ ok: boolean; items: BudgetQuotaItem[] }> {
  return withFallback(
    async () => {
      const body = await fetchApi(`${BUDGET}/quota?active=7`);
      return { ok: okUnlessFalse(body), items: itemsOrEmpty(body) as BudgetQuotaItem[] };
    },
    () => ({ ok: false, items: [] }),
  );
}
