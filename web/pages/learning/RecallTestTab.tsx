// Tests which experiences the enterprise memory recalls for a question.
import { useState } from 'react';
import { recallMemory, type Experience } from '../../api/memory';
import { readExperiences } from './memoryRecords';
import { Icons } from '../../frame/Icons';
import { useSingleFlight } from '../../frame/useSingleFlight';
import { percentOf } from './learningFormat';
import { QuestionRow } from './QuestionRow';

const RECALL_WANTED = 5;

export function RecallTestTab() {
  const [question, setQuestion] = useState('');
  const [results, setResults] = useState<Experience[]>([]);

  const recall = useSingleFlight(async () => {
    try {
      setResults(readExperiences(await recallMemory(question, RECALL_WANTED)));
    } catch {
      // A failed recall keeps the previous results.
    }
  });

  return (
    <section className="mc-panel glass">
      <div className="mc-title">
        <Icons.Search size={16} /> 召回测试 <span className="dim">· 验证企业记忆能否在对话前被正确召回</span>
      </div>
      <QuestionRow
        className="mc-recall-row"
        question={question}
        onQuestion={setQuestion}
        placeholder="输入一个问题，看看会召回哪些企业经验…"
        busy={recall.busy}
        onAsk={() => void recall.run()}
      >
        召回
      </QuestionRow>
      {results.length > 0 && (
        <div className="col gap-s" data-testid="mc-recall-results">
          <div>召回 {results.length} 条企业经验</div>
          {results.map((experience) => (
            <div key={experience.id} className="mc-exp">
              <b>{experience.action}</b>
              <div className="dim">{experience.situation}</div>
              <div className="mc-exp-badges">
                <span className="badge badge-info">置信 {percentOf(experience.confidence)}%</span>
              </div>
            </div>
          ))}
        </div>
      )}
    </section>
  );
}
