import type { Feedback } from '../../api/feedback';
import { cutText } from '../../lib/cutText';
import { ownEntry } from '../../lib/readers';
import { FEEDBACK_STATUS_BADGES, getStatusLabel } from './FeedbackRules';

/** A report's state as a badge; a state outside the known three gets a plain badge. */
export function FeedbackStatusBadge({ feedback }: { feedback: Pick<Feedback, 'status' | 'status_label'> }) {
  const tone = ownEntry(FEEDBACK_STATUS_BADGES, feedback.status);
  const label = getStatusLabel(feedback);
  return (
    <span className={tone ? `badge ${tone}` : 'badge'} title={label} style={{ flex: '0 1 auto' }}>
      {cutText(label)}
    </span>
  );
}
