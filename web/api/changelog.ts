// The public changelog: asked without the token, from the versioned path first, then the older one.
// Its entries are read here: texts and lists where the page expects them.
import { API_BASE } from './config';
import { fetchUncached } from './fetchText';
import { failureText, isSuccessStatus } from './request';
import {
  answerBody,
  buildQuery,
  FeedbackApiError,
  noDataRefusal,
  refusal,
  type AnswerBody,
} from './feedbackRequest';
import { numberOf, optionalTextOf, shapesOf, textOf, textsOf } from '../lib/readers';

export interface ChangelogSection {
  title?: string;
  items: string[];
}

export interface ChangelogEntry {
  version: string;
  date?: string;
  summary?: string;
  sections: ChangelogSection[];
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

/** The entries that are records, with texts and lists where the card expects them. */
const readEntries = (entries: unknown): ChangelogEntry[] =>
  shapesOf(entries, {
    version: textOf,
    date: optionalTextOf,
    summary: optionalTextOf,
    sections: (sections) => shapesOf(sections, { title: optionalTextOf, items: textsOf }),
  });

export function normalizeChangelog(body: AnswerBody): Changelog {
  const entries = readEntries(body.entries);
  return {
    current: optionalTextOf(body.current),
    released: typeof body.released === 'boolean' ? body.released : undefined,
    channel: optionalTextOf(body.channel),
    count: numberOf(body.count) ?? entries.length,
    source: optionalTextOf(body.source),
    entries,
  };
}

/** `signal` cancels the request; a cancelled load raises. */
export async function getChangelog(
  filter: { limit?: number; version?: string } = {},
  signal?: AbortSignal,
): Promise<Changelog> {
  const query = buildQuery({ limit: filter.limit, version: filter.version });
  let refused: FeedbackApiError | undefined;
  for (const path of CHANGELOG_PATHS) {
    // A network failure goes straight to the caller: the older path would fail the same way.
    const response = await fetchUncached(API_BASE + path + query, { signal });
    const body = await answerBody(response);
    // A server without the versioned path may answer it with its own HTML page: the older path then.
    if (body instanceof FeedbackApiError) refused = body;
    // An answer without its list of entries says nothing of the releases: the older path then.
    else if (isSuccessStatus(response.status)) {
      if (Array.isArray(body.entries)) return normalizeChangelog(body);
      refused = noDataRefusal(response.status, body);
    } else refused = refusal(response.status, failureText(response.status, { error: body.error }), body);
  }
  throw refused;
}
