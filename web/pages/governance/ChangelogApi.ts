// The public changelog: asked without the token, from the versioned path first, then the older one.
import { API_BASE } from '../../api/config';
import { failureText, isSuccessStatus, readJsonBody } from '../../api/request';
import { asRecord, buildQuery, codeOf, FeedbackApiError, type AnswerBody } from './FeedbackRequest';

export interface ChangelogEntry {
  version: string;
  date?: string;
  summary?: string;
  sections?: { title?: string; items?: string[] }[];
}

export interface Changelog {
  current?: string;
  released?: boolean;
  channel?: string;
  count: number;
  source?: string;
  entries: ChangelogEntry[];
}

export const CHANGELOG_PATHS = ['/api/v1/vra/changelog', '/api/changelog'] as const;

const textOrAbsent = (value: unknown) => (value === undefined || value === null ? undefined : String(value));

export function normalizeChangelog(body: AnswerBody): Changelog {
  const entries = Array.isArray(body.entries) ? (body.entries as ChangelogEntry[]) : [];
  return {
    current: textOrAbsent(body.current),
    released: typeof body.released === 'boolean' ? body.released : undefined,
    channel: textOrAbsent(body.channel),
    count: typeof body.count === 'number' ? body.count : entries.length,
    source: textOrAbsent(body.source),
    entries,
  };
}

export async function getChangelog(filter: { limit?: number; version?: string } = {}): Promise<Changelog> {
  const query = buildQuery({ limit: filter.limit, version: filter.version });
  let refused: FeedbackApiError | undefined;
  for (const path of CHANGELOG_PATHS) {
    // A network failure goes straight to the caller: the older path would fail the same way.
    const response = await fetch(API_BASE + path + query);
    const body = asRecord(await readJsonBody(response));
    if (isSuccessStatus(response.status)) return normalizeChangelog(body);
    refused = new FeedbackApiError(
      failureText(response.status, { error: body.error }),
      response.status,
      codeOf(body),
    );
  }
  throw refused;
}
