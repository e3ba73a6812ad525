// The feedback vocabulary, limits and texts shared by the form, the list and the detail.
import type { Feedback, FeedbackImage } from '../../api/feedback';
import { ownEntry } from '../../lib/readers';
import { FeedbackApiError } from '../../api/feedbackRequest';

export const FEEDBACK_STATUS_LABELS: Record<string, string> = {
  pending: '待处理',
  processing: '处理中',
  replied: '已回复',
};

export const FEEDBACK_STATUS_BADGES: Record<string, string> = {
  pending: 'badge-warn',
  processing: 'badge-info',
  replied: 'badge-success',
};

export const FEEDBACK_CATEGORIES: readonly { value: string; label: string }[] = [
  { value: 'bug', label: '问题' },
  { value: 'suggestion', label: '建议' },
  { value: 'experience', label: '体验' },
  { value: 'other', label: '其它' },
];

export const FEEDBACK_MAX_CHARS = 2000;
export const FEEDBACK_MAX_IMAGES = 3;
export const FEEDBACK_MAX_IMAGE_BYTES = 2097152;
export const FEEDBACK_IMAGE_TYPES: readonly string[] = ['image/png', 'image/jpeg', 'image/webp', 'image/gif'];

export const TOO_MANY_IMAGES = `最多上传 ${FEEDBACK_MAX_IMAGES} 张图片`;
export const WRONG_IMAGE_TYPE = '仅支持 png / jpeg / webp / gif 图片';
export const IMAGE_TOO_LARGE = '单张图片不能超过 2MB';

export function getStatusLabel(feedback: Pick<Feedback, 'status' | 'status_label'>): string {
  return (
    feedback.status_label || ownEntry(FEEDBACK_STATUS_LABELS, feedback.status) || feedback.status || '未知'
  );
}

export function getCategoryLabel(category: string | null | undefined): string {
  return FEEDBACK_CATEGORIES.find((c) => c.value === category)?.label || category || '未分类';
}

export function formatFileSize(bytes: number): string {
  if (bytes >= 1048576) return `${(bytes / 1048576).toFixed(1)}MB`;
  if (bytes >= 1024) return `${Math.round(bytes / 1024)}KB`;
  return `${bytes}B`;
}

/** Why one image may not be sent, or the empty text. */
export function imageProblem(image: { type: string; size: number }): string {
  if (!FEEDBACK_IMAGE_TYPES.includes(image.type)) return WRONG_IMAGE_TYPE;
  return image.size > FEEDBACK_MAX_IMAGE_BYTES ? IMAGE_TOO_LARGE : '';
}

/** The text of the first rule a report breaks, or the empty text. */
export function validateFeedback(content: string, images: readonly FeedbackImage[]): string {
  const text = content.trim();
  if (!text) return '请填写反馈内容';
  if (text.length > FEEDBACK_MAX_CHARS) return `内容不能超过 ${FEEDBACK_MAX_CHARS} 字`;
  if (images.length > FEEDBACK_MAX_IMAGES) return TOO_MANY_IMAGES;
  for (const image of images) {
    const problem = imageProblem({ type: image.mime, size: image.size });
    if (problem) return problem;
  }
  return '';
}

export function describeFeedbackError(error: unknown): string {
  if (error instanceof FeedbackApiError) {
    return error.unauthorized ? '会话已失效，请重新登录后再试。' : error.message;
  }
  if (error instanceof Error && error.message) return error.message;
  return '网络请求失败，请稍后重试';
}
