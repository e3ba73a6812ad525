// The language-model usage of an interview session; never raises.
import { enc, fieldsOf, holdsData, withFallback } from './conventions';
import { fetchApi } from './request';
import { figureOf, figuresOf, isFigure, isPlainObject, recordOf } from '../lib/readers';

export interface LlmUsage {
  total_calls: number;
  total_prompt_tokens: number;
  total_completion_tokens: number;
  total_tokens: number;
  total_cached_tokens: number;
  /** Estimated cost in yuan. */
  total_est_cost_cny: number;
  /** Each model's figures by name, each read as a figure; a model whose figures are no record has none. */
  by_model: Record<string, Record<string, number>>;
  /** Only on the fallback: a failed request is not mistaken for a usage of zero. */
  ok?: false;
}

const TOTALS = [
  'total_calls',
  'total_prompt_tokens',
  'total_completion_tokens',
  'total_tokens',
  'total_cached_tokens',
  'total_est_cost_cny',
] as const;

const USAGE_FIELDS = { ...fieldsOf(isFigure, ...TOTALS), by_model: isPlainObject };

const figuresByModel = (value: unknown): Record<string, Record<string, number>> =>
  Object.fromEntries(Object.entries(recordOf(value)).map(([model, figures]) => [model, figuresOf(figures)]));

function normalizeUsage(body: Record<string, unknown>): LlmUsage {
  const totals = Object.fromEntries(TOTALS.map((name) => [name, figureOf(body[name])]));
  return { ...(totals as Record<(typeof TOTALS)[number], number>), by_model: figuresByModel(body.by_model) };
}

const noUsage = (): LlmUsage => ({ ...normalizeUsage({}), ok: false });

export function getLlmUsage(sessionId?: string | null, signal?: AbortSignal): Promise<LlmUsage> {
  return withFallback(async () => {
    const body = await fetchApi(`/api/v1/vra/llm/usage?session_id=${enc(sessionId ?? '')}`, { signal });
    return holdsData(body, USAGE_FIELDS) ? normalizeUsage(recordOf(body)) : noUsage();
  }, noUsage);
}
