// The platform's feedback endpoints, requested through their own routine. Reports are read here:
// texts where texts are meant, whatever the platform answered.
import { enc, jsonBody } from './conventions';
import { buildQuery, fetchFeedbackApi, fetchFeedbackData } from './feedbackRequest';
import {
  countOf,
  isList,
  isNumber,
  isPlainObject,
  numberOf,
  optionalTextOf,
  recordOf,
  shapeOf,
  shapesOf,
  textOf,
} from '../lib/readers';
import { idOf } from '../lib/platformId';

export type FeedbackStatus = 'pending' | 'processing' | 'replied';

export interface FeedbackAttachment {
  id: string;
  mime: string;
  size: number;
}

export interface Feedback {
  id: string;
  /** One of `FeedbackStatus`, or whatever other state the platform names. */
  status: string;
  status_label?: string;
  content: string;
  category: string;
  created_at: string;
  user_name?: string;
  attachments: FeedbackAttachment[];
  reply?: string;
}

/** A count the answer does not give as a number is absent. */
export interface FeedbackOverview {
  stats: { pending?: number; processing?: number; replied?: number };
  overdue_count?: number;
}

/** A screenshot waiting to be sent; only `mime` and `data_base64` travel. */
export interface FeedbackImage {
  mime: string;
  data_base64: string;
  size: number;
  preview: string;
}

export interface FeedbackList {
  ok: true;
  count: number;
  items: Feedback[];
}

/** `feedback` is null when the answer holds no report. */
export interface FeedbackAnswer {
  ok: true;
  feedback: Feedback | null;
}

/** Texts, empty when the answer has none. */
export interface FeedbackAttachmentData {
  attachment: { mime: string; data_base64: string };
}

const REPORT = {
  id: idOf,
  status: textOf,
  status_label: optionalTextOf,
  content: textOf,
  category: textOf,
  created_at: textOf,
  user_name: optionalTextOf,
  attachments: (items: unknown) => shapesOf(items, { id: idOf, mime: textOf, size: countOf }),
  reply: optionalTextOf,
};

/** The report, or null for a value that is no report. */
const readFeedback = (value: unknown): Feedback | null =>
  isPlainObject(value) ? shapeOf(value, REPORT) : null;

const feedbackOf = (body: Record<string, unknown>): FeedbackAnswer => ({
  ok: true,
  feedback: readFeedback(body.feedback),
});

const ROOT = '/api/v1/vra/feedback';

/**
 * Items that are no records are skipped; `count` is the body's when it is a number. A body holding
 * neither raises.
 */
export async function listFeedback(
  filter: { status?: string; limit?: number } = {},
  signal?: AbortSignal,
): Promise<FeedbackList> {
  const query = buildQuery({ status: filter.status, limit: filter.limit });
  const body = await fetchFeedbackData(ROOT + query, { items: isList, count: isNumber }, { signal });
  const items = shapesOf(body.items, REPORT);
  return { ok: true, count: numberOf(body.count) ?? items.length, items };
}

export async function getFeedbackOverview(signal?: AbortSignal): Promise<FeedbackOverview> {
  const body = await fetchFeedbackApi(`${ROOT}/overview`, { signal });
  return shapeOf(body, {
    stats: (stats) => shapeOf(stats, { pending: numberOf, processing: numberOf, replied: numberOf }),
    overdue_count: numberOf,
  });
}

export async function getFeedback(id: string, signal?: AbortSignal): Promise<FeedbackAnswer> {
  return feedbackOf(await fetchFeedbackApi(`${ROOT}/${enc(id)}`, { signal }));
}

export async function submitFeedback(report: {
  content: string;
  category?: string;
  images?: Pick<FeedbackImage, 'mime' | 'data_base64'>[];
}): Promise<FeedbackAnswer> {
  const payload: Record<string, unknown> = { content: report.content.trim() };
  if (report.category) payload.category = report.category;
  if (report.images?.length) payload.images = report.images;
  return feedbackOf(await fetchFeedbackApi(ROOT, { method: 'POST', body: jsonBody(payload) }));
}

export async function updateFeedback(
  id: string,
  patch: { status?: string; reply?: string },
): Promise<FeedbackAnswer> {
  return feedbackOf(await fetchFeedbackApi(`${ROOT}/${enc(id)}`, { method: 'PATCH', body: jsonBody(patch) }));
}

export async function getFeedbackAttachment(
  id: string,
  aid: string,
  signal?: AbortSignal,
): Promise<FeedbackAttachmentData> {
  const body = await fetchFeedbackApi(`${ROOT}/${enc(id)}/attachments/${enc(aid)}`, { signal });
  const { mime, data_base64 } = recordOf(body.attachment);
  return { attachment: { mime: textOf(mime), data_base64: textOf(data_base64) } };
}
