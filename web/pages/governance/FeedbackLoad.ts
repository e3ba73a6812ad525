// The page's overview and list, loaded together; a failure keeps what was shown and says why.
import { useCallback, useEffect, useState } from 'react';
import { useLatestLoad } from '../../kit/useRequestGuards';
import { getFeedbackOverview, listFeedback, type Feedback, type FeedbackOverview } from '../../api/feedback';
import { describeFeedbackError } from './FeedbackRules';

export function useFeedbackLoad() {
  const [overview, setOverview] = useState<FeedbackOverview | null>(null);
  const [items, setItems] = useState<Feedback[]>([]);
  const [loading, setLoading] = useState(true);
  const [listMsg, setListMsg] = useState('');
  // The last load failed: an empty list then says it could not be read, not that there is nothing.
  const [failed, setFailed] = useState(false);
  const beginLoad = useLatestLoad();

  const reload = useCallback(async () => {
    const signal = beginLoad();
    setLoading(true);
    setListMsg('');
    try {
      const [nextOverview, list] = await Promise.all([getFeedbackOverview(signal), listFeedback({}, signal)]);
      if (signal.aborted) return;
      setOverview(nextOverview);
      setItems(list.items);
      setFailed(false);
    } catch (error) {
      if (signal.aborted) return;
      setListMsg(describeFeedbackError(error));
      setFailed(true);
    } finally {
      if (!signal.aborted) setLoading(false);
    }
  }, [beginLoad]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return { overview, items, loading, failed, listMsg, setListMsg, reload };
}
