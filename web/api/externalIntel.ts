// Read-only fetching of outside evidence from public sources, under the platform's allow-list
// policy. Neither operation raises; both answer values read here.
import { errorMessage, holdsData, jsonBody, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';
import {
  countOf,
  flagOf,
  isFlag,
  isList,
  isNumber,
  isText,
  optionalTextOf,
  recordOf,
  shapesOf,
  textOf,
  textsOf,
} from '../lib/readers';

export interface ExternalIntelPolicy {
  ok: boolean;
  url_allowlist: string[];
  min_text_bytes: number;
  readonly: boolean;
  human_review_required: boolean;
  note: string;
}

/** Why an item was not taken: "injection", "text_below_threshold", "url_not_allowed",
 * "credential_missing", "login_not_supported", or "fetch_…" for an unreachable source. */
export interface IntelItem {
  url: string;
  trusted: boolean;
  excerpt: string;
  bytes: number;
  reason?: string;
}

export interface ExternalIntelResult {
  ok: boolean;
  items: IntelItem[];
  error?: string;
  code?: string;
}

const INTEL = '/api/v1/vra/external-intel';
const MIN_TEXT_BYTES = 1024;

/** A safety flag counts as set unless the platform clearly cleared it. */
const setUnlessFalse = (value: unknown): boolean => value !== false;

const POLICY_FIELDS = {
  url_allowlist: isList,
  min_text_bytes: isNumber,
  readonly: isFlag,
  human_review_required: isFlag,
  note: isText,
};

/** A policy that could not be had (`ok` false, or none of its fields) is the empty one, with `ok` false. */
function readPolicy(body: unknown): ExternalIntelPolicy {
  const ok = holdsData(body, POLICY_FIELDS);
  const policy = ok ? recordOf(body) : {};
  return {
    ok,
    url_allowlist: textsOf(policy.url_allowlist),
    min_text_bytes: countOf(policy.min_text_bytes) || MIN_TEXT_BYTES,
    readonly: setUnlessFalse(policy.readonly),
    human_review_required: setUnlessFalse(policy.human_review_required),
    note: textOf(policy.note),
  };
}

export function getExternalIntelPolicy(signal?: AbortSignal): Promise<ExternalIntelPolicy> {
  return withFallback(
    async () => readPolicy(await fetchApi(`${INTEL}/policy`, { signal })),
    () => readPolicy({}),
  );
}

/** The fetched sources that are records; only `true` marks one as trusted. */
const readIntelItems = (items: unknown): IntelItem[] =>
  shapesOf(items, {
    url: textOf,
    trusted: flagOf,
    excerpt: textOf,
    bytes: countOf,
    reason: optionalTextOf,
  });

export function fetchExternalIntel(urls: string[]): Promise<ExternalIntelResult> {
  return withFallback<ExternalIntelResult>(
    async () => {
      const body = recordOf(
        await fetchApi(`${INTEL}/fetch`, {
          method: 'POST',
          body: jsonBody({ urls }),
        }),
      );
      return {
        ok: okOnlyWhenTrue(body),
        items: readIntelItems(body.items),
        error: optionalTextOf(body.error),
        code: optionalTextOf(body.code),
      };
    },
    (error) => ({ ok: false, items: [], error: errorMessage(error) }),
  );
}
