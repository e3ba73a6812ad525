// One report: its state, content, attachments and the administrators' reply.
import { Icons } from '../../kit/Icons';
import { panelStyle } from '../../kit/panelStyle';
import type { Feedback, FeedbackAttachment } from './FeedbackApi';
import { FeedbackAttachmentThumb } from './FeedbackAttachmentThumb';
import type { FeedbackDetailState } from './FeedbackDetailState';
import { FeedbackReplyForm } from './FeedbackReplyForm';
import { formatFileSize, getCategoryLabel } from './FeedbackRules';
import { FeedbackStatusBadge } from './FeedbackStatusBadge';

const rule = { border: 'none', borderTop: '1px solid var(--panel-border)', margin: '16px 0' };

function AttachmentEntry({ feedbackId, attachment }: { feedbackId: string; attachment: FeedbackAttachment }) {
  const size = formatFileSize(attachment.size);
  if (!(attachment.mime ?? '').toLowerCase().startsWith('image/')) {
    return (
      <span className="badge">
        {(attachment.mime ?? '').replace('image/', '')} · {size}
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
  const attachments = feedback.attachments ?? [];
  return (
    <section className="glass" style={panelStyle}>
      <div className="row gap-s" style={{ flexWrap: 'wrap', marginBottom: 12 }}>
        <button type="button" className="btn btn-sm" onClick={detail.close}>
          <Icons.Arrow size={14} style={{ transform: 'rotate(180deg)' }} />
          返回列表
        </button>
        <FeedbackStatusBadge feedback={feedback} />
        <span className="dim" style={{ fontSize: 12 }}>
          {[feedback.created_at, getCategoryLabel(feedback.category), feedback.user_name]
            .filter(Boolean)
            .join(' · ')}
        </span>
      </div>
      <div style={{ whiteSpace: 'pre-wrap', wordBreak: 'break-word' }}>{feedback.content}</div>
      {attachments.length > 0 && (
        <>
          <div className="dim" style={{ fontSize: 12, margin: '14px 0 8px' }}>
            附件（{attachments.length}）
          </div>
          <div className="row gap-s" style={{ flexWrap: 'wrap', alignItems: 'flex-start' }}>
            {attachments.map((attachment) => (
              <AttachmentEntry key={attachment.id} feedbackId={feedback.id} attachment={attachment} />
            ))}
          </div>
        </>
      )}
      <hr style={rule} />
      <div style={{ fontWeight: 600, marginBottom: 6 }}>管理员回复</div>
      {feedback.reply ? (
        <div style={{ whiteSpace: 'pre-wrap', wordBreak: 'break-word' }}>{feedback.reply}</div>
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
