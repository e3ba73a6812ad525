// The report that is open, and the administrator's answer to it.
import { useCallback, useState } from 'react';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { useLatestLoad } from '../../kit/useRequestGuards';
import { getFeedback, updateFeedback, type Feedback } from '../../api/feedback';
import { describeFeedbackError } from './FeedbackRules';

/** When the platform's answer holds no report to open. */
const REPORT_MISSING = '这条反馈暂时无法打开，请稍后重试';
/** When the answer to a reply holds no report: the reply went through, the detail shown is older. */
const ANSWER_UNSEEN = '处理结果已提交，但应答未带回这条反馈；请返回列表查看最新状态';

export type ReplyStatus = 'processing' | 'replied';

export function useFeedbackDetail(onOpenFailed: (text: string) => void, onAnswered: () => Promise<unknown>) {
  const [open, setOpen] = useState<Feedback | null>(null);
  const [replyStatus, setReplyStatus] = useState<ReplyStatus>('processing');
  const [replyText, setReplyText] = useState('');
  const [replyMsg, setReplyMsg] = useState('');
  const beginOpen = useLatestLoad();

  const openReport = useCallback(
    async (id: string) => {
      const signal = beginOpen();
      setReplyMsg('');
      try {
        const { feedback } = await getFeedback(id, signal);
        if (signal.aborted) return;
        if (!feedback) {
          onOpenFailed(REPORT_MISSING);
          return;
        }
        setOpen(feedback);
        setReplyStatus(feedback.status === 'replied' ? 'replied' : 'processing');
        setReplyText(feedback.reply ?? '');
      } catch (error) {
        if (!signal.aborted) onOpenFailed(describeFeedbackError(error));
      }
    },
    [beginOpen, onOpenFailed],
  );

  const close = () => {
    beginOpen();
    setOpen(null);
    setReplyMsg('');
  };

  const answer = useSingleFlight(async () => {
    if (!open) return;
    // Closing the detail meanwhile wins over the answer; the answer itself is sent whatever happens.
    const detailShown = beginOpen();
    setReplyMsg('');
    const reply = replyText.trim();
    try {
      const patch = reply ? { status: replyStatus, reply } : { status: replyStatus };
      const { feedback } = await updateFeedback(open.id, patch);
      if (!detailShown.aborted) {
        if (feedback) setOpen(feedback);
        else setReplyMsg(ANSWER_UNSEEN);
      }
      void onAnswered();
    } catch (error) {
      if (!detailShown.aborted) setReplyMsg(describeFeedbackError(error));
    }
  });

  return {
    open,
    openReport,
    close,
    replyStatus,
    setReplyStatus,
    replyText,
    setReplyText,
    replyMsg,
    answer: answer.run,
    answering: answer.busy,
  };
}

export type FeedbackDetailState = ReturnType<typeof useFeedbackDetail>;
