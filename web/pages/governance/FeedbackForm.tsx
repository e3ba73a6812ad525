// The report form: content with its count, category, up to three screenshots and the send button.
import { Icons } from '../../frame/Icons';
import { cutText } from '../../lib/cutText';
import { panelStyle } from '../../frame/panelStyle';
import type { FeedbackFormState } from './FeedbackFormState';
import {
  FEEDBACK_CATEGORIES,
  FEEDBACK_IMAGE_TYPES,
  FEEDBACK_MAX_CHARS,
  FEEDBACK_MAX_IMAGES,
} from './FeedbackRules';

export function FeedbackForm({ form }: { form: FeedbackFormState }) {
  return (
    <section className="glass" aria-label="反馈表单" style={panelStyle}>
      <label className="field-label" htmlFor="feedback-content">
        反馈内容
      </label>
      <textarea
        id="feedback-content"
        className="input"
        rows={4}
        aria-label="反馈内容"
        maxLength={FEEDBACK_MAX_CHARS}
        placeholder={`请描述遇到的问题或建议（≤${FEEDBACK_MAX_CHARS} 字）`}
        value={form.content}
        onChange={(e) => form.setContent(e.target.value)}
      />
      <div className="dim" style={{ textAlign: 'right', fontSize: 12, marginBottom: 12 }}>
        {form.content.trim().length}/{FEEDBACK_MAX_CHARS}
      </div>

      <label className="field-label" htmlFor="feedback-category">
        类别
      </label>
      <select
        id="feedback-category"
        className="input"
        aria-label="反馈类别"
        value={form.category}
        onChange={(e) => form.setCategory(e.target.value)}
        style={{ marginBottom: 12 }}
      >
        {FEEDBACK_CATEGORIES.map((c) => (
          <option key={c.value} value={c.value}>
            {c.label}
          </option>
        ))}
      </select>

      <label className="field-label" htmlFor="feedback-images">
        图片（最多 {FEEDBACK_MAX_IMAGES} 张，单张 ≤2MB）
      </label>
      <input
        id="feedback-images"
        type="file"
        multiple
        aria-label="上传图片"
        accept={FEEDBACK_IMAGE_TYPES.join(',')}
        onChange={(e) => {
          const files = Array.from(e.target.files ?? []);
          // Emptied so that the same file can be chosen again.
          e.target.value = '';
          void form.addFiles(files);
        }}
      />
      {form.images.length > 0 && (
        <div className="row gap-s" style={{ marginTop: 10, flexWrap: 'wrap' }}>
          {form.images.map((image, index) => (
            <div key={index} style={{ position: 'relative', width: 72, height: 72 }}>
              <img
                src={image.preview}
                alt={`附图 ${index + 1}`}
                style={{ width: 72, height: 72, objectFit: 'cover', borderRadius: 8 }}
              />
              <button
                type="button"
                aria-label={`移除图片 ${index + 1}`}
                onClick={() => form.removeImage(index)}
                style={{
                  position: 'absolute',
                  top: 2,
                  right: 2,
                  width: 20,
                  height: 20,
                  padding: 0,
                  border: 'none',
                  borderRadius: '50%',
                  background: 'rgba(0, 0, 0, 0.7)',
                  color: '#fff',
                  display: 'flex',
                  alignItems: 'center',
                  justifyContent: 'center',
                }}
              >
                <Icons.X size={12} />
              </button>
            </div>
          ))}
        </div>
      )}
      {form.formMsg && (
        <div
          role="alert"
          className="wrap-any"
          style={{ color: 'var(--danger)', fontSize: 13, marginTop: 10 }}
        >
          {cutText(form.formMsg)}
        </div>
      )}
      <button
        type="button"
        className="btn btn-primary"
        style={{ marginTop: 14 }}
        disabled={form.sending}
        onClick={() => void form.submit()}
      >
        <Icons.Send size={16} />
        {form.sending ? '提交中…' : '提交反馈'}
      </button>
    </section>
  );
}
