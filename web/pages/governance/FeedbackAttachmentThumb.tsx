// An image attachment of a report as a square thumbnail, fetched on its own; other types show nothing.
import { useEffect, useState, type CSSProperties } from 'react';
import { getFeedbackAttachment, type FeedbackAttachment } from '../../api/feedback';

type ThumbState =
  | { kind: 'loading' }
  | { kind: 'empty' }
  | { kind: 'failed'; message: string }
  | { kind: 'ready'; src: string };

const isImage = (mime: string) => mime.toLowerCase().startsWith('image/');

export function FeedbackAttachmentThumb({
  feedbackId,
  attachment,
  size = 96,
}: {
  feedbackId: string;
  attachment: FeedbackAttachment;
  size?: number;
}) {
  const [state, setState] = useState<ThumbState>({ kind: 'loading' });
  const { id, mime } = attachment;
  const image = isImage(mime);

  useEffect(() => {
    if (!image) return;
    // An attachment without an id cannot be asked for.
    if (!id) {
      setState({ kind: 'empty' });
      return;
    }
    // A new attachment or leaving cancels the request; an answer that arrives all the same is dropped.
    const leaving = new AbortController();
    const { signal } = leaving;
    setState({ kind: 'loading' });
    getFeedbackAttachment(feedbackId, id, signal).then(
      ({ attachment: answer }) => {
        if (signal.aborted) return;
        setState(
          answer.data_base64
            ? { kind: 'ready', src: `data:${answer.mime || mime};base64,${answer.data_base64}` }
            : { kind: 'empty' },
        );
      },
      (error: unknown) => {
        if (!signal.aborted)
          setState({ kind: 'failed', message: error instanceof Error ? error.message : '' });
      },
    );
    return () => leaving.abort();
  }, [feedbackId, id, mime, image]);

  if (!image) return null;
  const square: CSSProperties = { width: size, height: size, borderRadius: 8, flex: 'none' };
  const dashed = (color: string): CSSProperties => ({
    ...square,
    border: `1px dashed ${color}`,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    fontSize: 12,
  });

  switch (state.kind) {
    case 'loading':
      return (
        <div
          role="status"
          aria-label="附件加载中"
          className="feedback-thumb-loading"
          style={{ ...square, background: 'var(--panel-strong)' }}
        />
      );
    case 'empty':
      return (
        <div className="dim" style={dashed('var(--panel-border)')}>
          无法预览
        </div>
      );
    case 'failed':
      return (
        <div
          title={state.message.slice(0, 60)}
          style={{ ...dashed('var(--danger)'), color: 'var(--danger)' }}
        >
          预览失败
        </div>
      );
    default:
      return <img src={state.src} alt={`附件 ${id}`} style={{ ...square, objectFit: 'cover' }} />;
  }
}
