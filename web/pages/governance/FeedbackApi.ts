// The platform's feedback endpoints, requested through the family's own routine.
import { enc, jsonBody } from '../../api/conventions';
import { buildQuery, fetchFeedbackApi } from './FeedbackRequest';

export type FeedbackStatus = 'pending' | 'processing' | 'replied';

export interface FeedbackAttachment {
  id: string;
  mime: string;
  size: number;
}

export interface Feedback {
  id: string;
  status: FeedbackStatus | string;
  status_label?: string;
  content: string;
  category: string;
  created_at: string;
  user_name?: string;
  attachments?: FeedbackAttachment[];
  reply?: string;
}

export interface FeedbackOverview {
  stats?: { pending?: number; processing?: number; replied?: number };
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

export interface FeedbackAnswer {
  ok: true;
  feedback: Feedback;
}

export interface FeedbackAttachmentData {
  attachment?: { mime?: string; data_base64?: string };
}

const ROOT = '/api/v1/vra/feedback';

const feedbackOf = (body: Record<string, unknown>): FeedbackAnswer => ({
  ok: true,
  feedback: body.feedback as Feedback,
});

export async function listFeedback(filter: { status?: string; limit?: number } = {}): Promise<FeedbackList> {
  const body = await fetchFeedbackApi(ROOT + buildQuery({ status: filter.status, limit: filter.limit }));
  const items = Array.isArray(body.items) ? (body.items as Feedback[]) : [];
  return { ok: true, count: typeof body.count === 'number' ? body.count : items.length, items };
}

export async function getFeedbackOverview(): Promise<FeedbackOverview> {
  return (await fetchFeedbackApi(`${ROOT}/overview`)) as FeedbackOverview;
}

export async function getFeedback(id: string): Promise<FeedbackAnswer> {
  return feedbackOf(await fetchFeedbackApi(`${ROOT}/${enc(id)}`));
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

export async function getFeedbackAttachment(id: string, aid: string): Promise<FeedbackAttachmentData> {
  return (await fetchFeedbackApi(`${ROOT}/${enc(id)}/attachments/${enc(aid)}`)) as FeedbackAttachmentData;
}
