// The question box and its last recall, kept by the page so that they survive the reload after an
// upload, when the question panel is replaced by the loading line for a moment.
import { useState } from 'react';
import { recallKnowledge, type KnowledgeHit } from '../../api/knowledge';
import { useSingleFlight } from '../../frame/useSingleFlight';

const HITS_WANTED = 5;

export function useKnowledgeQuestion() {
  const [question, setQuestion] = useState('');
  const [hits, setHits] = useState<KnowledgeHit[]>([]);
  const [failed, setFailed] = useState(false);

  const ask = useSingleFlight(async () => {
    setHits([]);
    setFailed(false);
    try {
      setHits(await recallKnowledge(question, HITS_WANTED));
    } catch {
      // A failed recall leaves no hits; the empty state shows again, with the failure line.
      setFailed(true);
    }
  });

  return { question, setQuestion, hits, failed, asking: ask.busy, ask: ask.run };
}

export type KnowledgeQuestion = ReturnType<typeof useKnowledgeQuestion>;
