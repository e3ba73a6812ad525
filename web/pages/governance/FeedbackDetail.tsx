// One report: its state, content, attachments and the administrators' reply.
import { Icons } from '../../frame/Icons';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import { panelStyle } from '../../frame/panelStyle';
import type { Feedback, FeedbackAttachment } from '../../api/feedback';
import { FeedbackAttachmentThumb } from './FeedbackAttachmentThumb';
import type { FeedbackDetailState } from './FeedbackDetailState';
import { FeedbackReplyForm } from './FeedbackReplyForm';
import { formatFileSize, getCategoryLabel } from './FeedbackRules';
import { FeedbackStatusBadge } from './FeedbackStatusBadge';

const rule = { border: 'none', borderTop: '1px solid var(--panel-border)', margin: '16px 0' };

function AttachmentEntry({ feedbackId, attachment }: { feedbackId: string; attachment: FeedbackAttachment }) {
  const size = formatFileSize(attachment.size);
  if (!attachment.mime.toLowerCase().startsWith('image/')) {
    const kind = `${attachment.mime.replace('image/', '')} · ${size}`;
    return (
      <span className="badge" title={kind}>
        {cutText(kind)}
      </span>
    );
  }
  return (
    <div className="col" style={{ alignItems: 'center', gap: 4 }}>
      <FeedbackAttachmentThumb feedbackId={feedbackId} attachment={attachment} />
      <span className="dim" style={{ fontSize: 12 }}>
        {size}
      </span>
    </div>
  );
}

export function FeedbackDetail({
  feedback,
  isAdmin,
  detail,
}: {
  feedback: Feedback;
  isAdmin: boolean;
  detail: FeedbackDetailState;
}) {
  const { attachments } = feedback;
  const attachmentKeys = uniqueKeys(attachments.map((attachment) => attachment.id));
  const byline = [feedback.created_at, getCategoryLabel(feedback.category), feedback.user_name]
    .filter(Boolean)
    .join(' · ');
  return (
    <section className="glass" style={panelStyle}>
      <div className="row gap-s" style={{ flexWrap: 'wrap', marginBottom: 12 }}>
        <button type="button" className="btn btn-sm" onClick={detail.close}>
          <Icons.Arrow size={14} style={{ transform: 'rotate(180deg)' }} />
          返回列表
        </button>
        <FeedbackStatusBadge feedback={feedback} />
        <span className="dim cut" title={byline} style={{ fontSize: 12, flex: '1 1 0' }}>
          {cutText(byline)}
        </span>
      </div>
      <div className="wrap-any" style={{ whiteSpace: 'pre-wrap' }}>
        {cutText(feedback.content)}
      </div>
      {attachments.length > 0 && (
        <>
          <div className="dim" style={{ fontSize: 12, margin: '14px 0 8px' }}>
            附件（{attachments.length}）
          </div>
          <div className="row gap-s" style={{ flexWrap: 'wrap', alignItems: 'flex-start' }}>
            {attachments.map((attachment, index) => (
              <AttachmentEntry key={attachmentKeys[index]} feedbackId={feedback.id} attachment={attachment} />
            ))}
          </div>
        </>
      )}
      <hr style={rule} />
      <div style={{ fontWeight: 600, marginBottom: 6 }}>管理员回复</div>
      {feedback.reply ? (
        <div className="wrap-any" style={{ whiteSpace: 'pre-wrap' }}>
          {cutText(feedback.reply)}
        </div>
      ) : (
        <div className="dim">暂未回复。</div>
      )}
      {isAdmin && (
        <>
          <hr style={rule} />
          <FeedbackReplyForm detail={detail} />
        </>
      )}
    </section>
  );
}
