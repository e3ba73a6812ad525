// Read-only fetching of outside evidence from public sources, under the platform's allow-list
// policy. Neither operation raises.
import { errorMessage, jsonBody, okOnlyWhenTrue, withFallback } from './conventions';
import { fetchApi } from './request';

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
  audit?: unknown;
  error?: string;
  code?: string;
}

const INTEL = '/api/v1/vra/external-intel';

export function getExternalIntelPolicy(): Promise<ExternalIntelPolicy> {
  return withFallback(
    () => fetchApi<ExternalIntelPolicy>(`${INTEL}/policy`),
    () => ({
      ok: false,
      url_allowlist: [],
      min_text_bytes: 1024,
      readonly: true,
      human_review_required: true,
      note: '',
    }),
  );
}

export function fetchExternalIntel(urls: string[]): Promise<ExternalIntelResult> {
  return withFallback<ExternalIntelResult>(
    async () => {
      const body = await fetchApi<Record<string, unknown>>(`${INTEL}/fetch`, {
        method: 'POST',
        body: jsonBody({ urls }),
      });
      return {
        ok: okOnlyWhenTrue(body),
        items: Array.isArray(body.items) ? (body.items as IntelItem[]) : [],
        audit: body.audit,
        error: body.error as string | undefined,
        code: body.code as string | undefined,
      };
    },
    (error) => ({ ok: false, items: [], error: errorMessage(error) }),
  );
}
